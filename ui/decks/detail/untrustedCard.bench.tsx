// A card from outside on the real backend: 20,000 nested quotes (20 KB), which once froze the
// window for minutes. How long the deck detail takes to show the deck with that card selected,
// and how long the study session takes to show that card, each against the same deck without
// it, measured side by side in one run. Goal: both ratios ≤ 1.5.
// Run: KORVAN_TEST_HOST=… npx vitest bench --run decks/detail
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { bench, describe } from 'vitest';
import { createBasicCard } from '@/cards/noteCalls';
import { run } from '@/cards/testSupport';
import { I18nProvider } from '@/i18n/I18nProvider';
import { StudySession } from '@/study/StudySession';
import { createDeck } from '../repository';
import type { Deck } from '../model';
import { DeckDetail } from './DeckDetail';

const HOSTILE = '>'.repeat(20_000);
const ORDINARY = 8;

async function makeDeck(name: string, withHostile: boolean): Promise<Deck> {
  const deck = await createDeck({ name, description: '' });
  const fronts = [
    ...(withHostile ? [HOSTILE] : []),
    ...Array.from(
      { length: ORDINARY },
      (_, index) => `Frage ${index}: **Was** ergibt $\\int_0^1 x^${index}\\,dx$?\n\n> Hinweis`,
    ),
  ];
  for (const [index, front] of fronts.entries()) {
    const card = await createBasicCard(deck.id, front, `Antwort ${index}`);
    // The first card is the one the detail selects first.
    const createdAt = `2026-01-01T10:${String(index).padStart(2, '0')}:00.000Z`;
    await run('UPDATE cards SET created_at = ? WHERE id = ?', [createdAt, card.id]);
  }
  deck.cardCount = fronts.length;
  return deck;
}

const plainDeck = await makeDeck('Ohne', false);
const hostileDeck = await makeDeck('Mit', true);

async function showDetail(deck: Deck): Promise<void> {
  render(
    <I18nProvider language="de">
      <DeckDetail
        deck={deck}
        decks={[plainDeck, hostileDeck]}
        onBack={() => undefined}
        onDecksChanged={async () => undefined}
      />
    </I18nProvider>,
  );
  await waitFor(
    () => {
      if (!screen.queryByRole('listbox') || !screen.queryByTestId('learning-item-preview')) {
        throw new Error('not shown yet');
      }
    },
    { interval: 1, timeout: 60_000 },
  );
}

const questionShown = () =>
  [...document.querySelectorAll('button')].some(
    (button) => button.textContent?.trim().startsWith('Antwort zeigen') && !button.disabled,
  );

/** Waits, without polling delay, until `done` holds after a change of the page. */
function whenShown(done: () => boolean): Promise<number> {
  return new Promise((resolve) => {
    const check = () => {
      if (!done()) return;
      observer.disconnect();
      resolve(performance.now());
    };
    const observer = new MutationObserver(check);
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    check();
  });
}

function button(text: string): HTMLElement {
  const found = [...document.querySelectorAll('button')].find((entry) =>
    entry.textContent?.trim().startsWith(text),
  );
  if (!found) throw new Error(`No button "${text}"`);
  return found;
}

/**
 * Studies the deck to its end; the time from the previous step to each question shown, marked
 * by whether that question is the card from outside (shown as plain text, with its notice).
 */
async function studyDeck(deck: Deck): Promise<{ hostile: boolean; ms: number }[]> {
  const shown: { hostile: boolean; ms: number }[] = [];
  let start = performance.now();
  render(
    <I18nProvider language="de">
      <StudySession deck={deck} onBack={() => undefined} />
    </I18nProvider>,
  );
  for (;;) {
    const end = await whenShown(
      () => questionShown() || (document.body.textContent ?? '').includes('Sitzung abgeschlossen'),
    );
    if (!questionShown()) break;
    shown.push({ hostile: document.querySelector('[role=note]') !== null, ms: end - start });
    await act(async () => {
      fireEvent.click(button('Antwort zeigen'));
    });
    const easy = button('Einfach');
    start = performance.now();
    fireEvent.click(easy);
  }
  return shown;
}

const timings = {
  detailWith: [] as number[],
  detailWithout: [] as number[],
  studyWith: [] as number[],
  studyWithout: [] as number[],
};

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

function line(name: string, withCard: number[], without: number[]): string {
  const a = median(withCard);
  const b = median(without);
  return (
    `[untrusted card bench] ${name}: median ${a.toFixed(1)} ms with the 20 KB card, ` +
    `${b.toFixed(1)} ms without, ratio ${(a / b).toFixed(2)} (goal ≤ 1.5)\n`
  );
}

function report(_task: unknown, mode?: 'warmup' | 'run') {
  if (mode !== 'run') return;
  process.stdout.write(line('deck shown', timings.detailWith, timings.detailWithout));
  process.stdout.write(line('study card shown', timings.studyWith, timings.studyWithout));
}

describe('a deck holding a 20 KB nested-quote card', () => {
  bench(
    'deck detail, with and without the card',
    async () => {
      for (const [deck, into] of [
        [hostileDeck, timings.detailWith],
        [plainDeck, timings.detailWithout],
      ] as const) {
        const start = performance.now();
        await showDetail(deck);
        into.push(performance.now() - start);
        cleanup();
      }
    },
    { iterations: 10, time: 0 },
  );

  bench(
    'study session, with and without the card',
    async () => {
      // Every card is rated Easy and leaves the session; the next run studies them anew.
      await run(
        'UPDATE cards SET fsrs_state = NULL, next_review_at = NULL WHERE deck_id IN (?, ?)',
        [plainDeck.id, hostileDeck.id],
      );
      const withCard = await studyDeck(hostileDeck);
      cleanup();
      const without = await studyDeck(plainDeck);
      cleanup();
      timings.studyWith.push(...withCard.filter((card) => card.hostile).map((card) => card.ms));
      timings.studyWithout.push(...without.map((card) => card.ms));
    },
    { iterations: 5, time: 0, teardown: report },
  );
});
