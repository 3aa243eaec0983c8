import { describe, expect, it } from 'vitest';
import { countText, pluralKey, type PluralKey } from './plural';
import { translate, type Translate } from './translate';

const inBoth = (text: (t: Translate) => string) =>
  (['de', 'en'] as const).map((language) =>
    text((key, params) => translate(language, key, params)),
  );

describe('counted texts', () => {
  // Guards: "1 Karten", "1 cards", "in 1 Tagen", "1 Deck · 1 Karten".
  it.each([
    ['common.count.card', 1, '1 Karte', '1 card'],
    ['common.count.card', 0, '0 Karten', '0 cards'],
    ['common.count.card', 2, '2 Karten', '2 cards'],
    ['common.count.card', 1.5, '1.5 Karten', '1.5 cards'],
    ['common.count.review', 1, '1 Review', '1 review'],
    ['common.count.review', 21, '21 Reviews', '21 reviews'],
    ['right.inDays', 1, 'in 1 Tag', 'in 1 day'],
    ['right.inDays', 3, 'in 3 Tagen', 'in 3 days'],
    ['decks.subjectAreas.deckCount', 1, '1 Deck', '1 deck'],
    ['statistics.summary.day', 11, '11 Tage', '11 days'],
  ] as const)('%s × %d: %j, %j', (key, count, german, english) => {
    expect(inBoth((t) => countText(t, key as PluralKey, count))).toEqual([german, english]);
  });

  it('composes a line of counts, each in its own form', () => {
    const summary = (decks: number, cards: number) =>
      inBoth((t) =>
        t(pluralKey('decks.subjectAreas.summary', decks), {
          decks,
          cards: countText(t, 'common.count.card', cards),
        }),
      );
    expect(summary(1, 1)).toEqual(['1 Deck · 1 Karte', '1 deck · 1 card']);
    expect(summary(2, 1)).toEqual(['2 Decks · 1 Karte', '2 decks · 1 card']);
    expect(summary(1, 7)).toEqual(['1 Deck · 7 Karten', '1 deck · 7 cards']);
    const hub = inBoth((t) =>
      t(pluralKey('learning.hub.summary', 1), {
        cards: countText(t, 'common.count.card', 1),
        due: 0,
      }),
    );
    expect(hub).toEqual(['1 Deck · 1 Karte · 0 fällig', '1 deck · 1 card · 0 due']);
  });
});
