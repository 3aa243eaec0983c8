// A deck of 20,000 cards on the real backend: how long the deck detail takes to first show its
// list and preview, and how long one keystroke in its search takes to render.
// Goals: median first show ≤ 300 ms, median keystroke ≤ 16 ms.
// Run: KORVAN_TEST_HOST=… npx vitest bench --run decks/detail
import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { bench, describe } from 'vitest';
import { run } from '@/cards/testSupport';
import { I18nProvider } from '@/i18n/I18nProvider';
import { createDeck } from '../repository';
import type { Deck } from '../model';
import { DeckDetail } from './DeckDetail';

const CARDS = 20_000;

/** 16,000 basic notes, 1,000 cloze notes of 3 cards and 500 reverse notes of 2 cards. */
async function fillDeck(deckId: string): Promise<void> {
  const numbers = (count: number) =>
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ${count})`;
  const time = "strftime('%Y-%m-%dT%H:%M:%fZ', '2026-01-01', '+' || i || ' seconds')";
  await run(
    `${numbers(16_000)} INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
     SELECT 'b' || i, ?, 'basic', json_object('front', 'Frage ' || i, 'back', 'Antwort ' || i), ${time}, ${time} FROM n`,
    [deckId],
  );
  await run(
    `${numbers(16_000)} INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key)
     SELECT 'cb' || i, ?, 'Frage ' || i || ': was ist **$x^' || (i % 9) || '$**?',
            'Antwort ' || i || ' mit | Tabelle |', ${time}, 'b' || i, 'basic' FROM n`,
    [deckId],
  );
  await run(
    `${numbers(1_000)} INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
     SELECT 'c' || i, ?, 'cloze', json_object('text', 'Lücke {{c1::eins ' || i || '}} und {{c2::zwei}} und {{c3::drei::Hinweis}}'), ${time}, ${time} FROM n`,
    [deckId],
  );
  for (const gap of [1, 2, 3]) {
    await run(
      `${numbers(1_000)} INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key)
       SELECT 'cc${gap}-' || i, ?, 'Lücke [...] ' || i, 'Lücke eins ' || i, ${time}, 'c' || i, 'cloze:c${gap}' FROM n`,
      [deckId],
    );
  }
  await run(
    `${numbers(500)} INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
     SELECT 'r' || i, ?, 'reverse', json_object('sideA', 'Seite A ' || i, 'sideB', 'Side B ' || i), ${time}, ${time} FROM n`,
    [deckId],
  );
  for (const direction of ['a-to-b', 'b-to-a']) {
    await run(
      `${numbers(500)} INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key)
       SELECT 'cr-${direction}-' || i, ?, 'Seite A ' || i, 'Side B ' || i, ${time}, 'r' || i, 'reverse:${direction}' FROM n`,
      [deckId],
    );
  }
}

const deck: Deck = await createDeck({ name: 'Groß', description: '' });
await fillDeck(deck.id);
deck.cardCount = CARDS;

async function showDetail(): Promise<void> {
  render(
    <I18nProvider language="de">
      <DeckDetail
        deck={deck}
        decks={[deck]}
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
    { interval: 1, timeout: 30_000 },
  );
}

const timings: Record<'open' | 'keystroke', number[]> = { open: [], keystroke: [] };

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

function report(name: 'open' | 'keystroke', goal: number) {
  return (_task: unknown, mode?: 'warmup' | 'run') => {
    if (mode !== 'run' || timings[name].length === 0) return;
    const values = timings[name];
    process.stdout.write(
      `[deck detail bench] ${name}: median ${median(values).toFixed(1)} ms, max ${Math.max(...values).toFixed(1)} ms over ${values.length} (goal ≤ ${goal} ms)\n`,
    );
  };
}

// What a user types, letter by letter, then deletes again.
const TYPED = ['f', 'fr', 'fra', 'frag', 'frage', 'frage ', 'frage 1', 'frage 12', 'frage 123'];
const KEYSTROKES = [...TYPED, ...TYPED.slice(0, -1).reverse(), ''];

describe(`deck detail of ${CARDS} cards`, () => {
  bench(
    'first show',
    async () => {
      const start = performance.now();
      await showDetail();
      timings.open.push(performance.now() - start);
      cleanup();
    },
    { iterations: 10, time: 0, teardown: report('open', 300) },
  );

  bench(
    'search keystrokes',
    async () => {
      await showDetail();
      const field = screen.getByRole('searchbox');
      for (const value of KEYSTROKES) {
        const start = performance.now();
        act(() => {
          fireEvent.change(field, { target: { value } });
        });
        timings.keystroke.push(performance.now() - start);
      }
      cleanup();
    },
    { iterations: 5, time: 0, teardown: report('keystroke', 16) },
  );
});
