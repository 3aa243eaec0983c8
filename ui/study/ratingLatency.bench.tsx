// The time from pressing a rating to the next card being shown, on a collection of 100,000
// cards and 1,000,000 reviews, through the real SQL plugin (the test host). The session studies
// one deck of 10,000 new cards; each rating is Easy, so every card leaves the session.
// Run: npx vitest bench --run study
import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeAll, bench, describe } from 'vitest';
import { createDeck } from '@/decks/repository';
import { getDatabase } from '@/data/database';
import { I18nProvider } from '@/i18n/I18nProvider';
import { StudySession } from './StudySession';

const DECKS = 10;
const CARDS = 100_000;
const REVIEWS = 1_000_000;
const RATINGS = 200;
const timings: number[] = [];

async function fillCollection(): Promise<{ id: string; name: string }> {
  const db = await getDatabase();
  const decks = [];
  for (let index = 0; index < DECKS; index += 1) {
    decks.push(await createDeck({ name: `Bench ${index}`, description: '' }));
  }
  const deckIds = JSON.stringify(decks.map((deck) => deck.id));
  const created = '2025-01-01T00:00:00.000Z';
  await db.execute(
    `WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ${CARDS - 1})
     INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at)
     SELECT 'bn' || x, json_extract(?1, '$[' || (x % ${DECKS}) || ']'), 'basic',
            json_object('front', 'Frage ' || x, 'back', 'Antwort ' || x), ?2, ?2
     FROM n`,
    [deckIds, created],
  );
  await db.execute(
    `INSERT INTO cards (id, deck_id, front, back, created_at, note_id, template_key)
     SELECT 'bc' || substr(id, 3), deck_id, json_extract(content_json, '$.front'),
            json_extract(content_json, '$.back'), created_at, id, 'basic'
     FROM card_notes WHERE id LIKE 'bn%'`,
  );
  await db.execute(
    `WITH RECURSIVE n(x) AS (SELECT 0 UNION ALL SELECT x + 1 FROM n WHERE x < ${REVIEWS - 1})
     INSERT INTO reviews
       (id, card_id, rating, reviewed_at, scheduled_at, state_before, state_after, log_json)
     SELECT 'br' || x, 'bc' || (x % ${CARDS}), 3, ?1, ?1, 2, 2, '{}' FROM n`,
    [created],
  );
  return decks[0]!;
}

function buttonWithText(text: string): HTMLElement {
  const button = screen.getByText(text).closest('button');
  if (!button) throw new Error(`No button "${text}"`);
  return button;
}

/** Resolves with the time at which the counter first shows `text`. */
function counterShows(text: string): Promise<number> {
  return new Promise((resolve) => {
    const check = () => {
      if (screen.queryByTestId('session-counter')?.textContent !== text) return false;
      observer.disconnect();
      resolve(performance.now());
      return true;
    };
    const observer = new MutationObserver(() => void check());
    observer.observe(document.body, { subtree: true, childList: true, characterData: true });
    check();
  });
}

const median = (values: number[]) => {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)] ?? Number.NaN;
};

let total = 0;
let rated = 0;

beforeAll(async () => {
  const deck = await fillCollection();
  render(
    <I18nProvider language="de">
      <StudySession deck={deck} onBack={() => undefined} />
    </I18nProvider>,
  );
  await screen.findByTestId('session-counter', undefined, { timeout: 60_000 });
  total = CARDS / DECKS;
}, 300_000);

async function rateOnce(): Promise<void> {
  const position = rated + 1;
  await counterShows(`${position} / ${total}`);
  await act(async () => {
    fireEvent.click(buttonWithText('Antwort zeigen'));
  });
  const easy = buttonWithText('Einfach');
  const shown = counterShows(`${position + 1} / ${total}`);
  const start = performance.now();
  fireEvent.click(easy);
  timings.push((await shown) - start);
  rated += 1;
}

function report(_task: unknown, mode?: 'warmup' | 'run') {
  if (mode !== 'run' || timings.length === 0) return;
  process.stdout.write(
    `[rating bench] ${CARDS} cards, ${REVIEWS} reviews: median ${median(timings).toFixed(1)} ms ` +
      `from a rating to the next card over ${timings.length} ratings (goal ≤ 50 ms)\n`,
  );
}

describe('rating to next card', () => {
  bench('rate Easy', rateOnce, {
    iterations: RATINGS,
    time: 0,
    warmupIterations: 0,
    warmupTime: 0,
    teardown: report,
  });
});
