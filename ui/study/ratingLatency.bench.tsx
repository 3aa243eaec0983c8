// The time from pressing a rating to the next card being shown, on a collection of 100,000
// cards and 1,000,000 reviews, through the real SQL plugin (the test host). One session studies
// one deck of 10,000 new cards, a second one two such decks together, whose cards take turns at
// random; each rating is Easy, so every card leaves the session. The two medians are measured
// in one run and compared: changing decks between cards may not cost the session time.
// Run: npx vitest bench --run study
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterAll, beforeAll, bench, describe } from 'vitest';
import { createDeck } from '@/decks/repository';
import { getDatabase } from '@/data/database';
import { I18nProvider } from '@/i18n/I18nProvider';
import { StudySession } from './StudySession';

const DECKS = 10;
const CARDS = 100_000;
const REVIEWS = 1_000_000;
const RATINGS = 200;

interface Session {
  decks: number;
  timings: number[];
  total: number;
  rated: number;
}

const sessions: Record<'one' | 'two', Session> = {
  one: { decks: 1, timings: [], total: 0, rated: 0 },
  two: { decks: 2, timings: [], total: 0, rated: 0 },
};
let benchDecks: Array<{ id: string; name: string }> = [];

async function fillCollection(): Promise<Array<{ id: string; name: string }>> {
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
  return decks;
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

beforeAll(async () => {
  benchDecks = await fillCollection();
}, 300_000);

// Before the host ends: a session still mounted would go on reading from it.
afterAll(() => cleanup());

/** Shows a session over the first `session.decks` decks and reads its card count. */
async function startSession(session: Session): Promise<void> {
  if (session.total > 0) return;
  cleanup();
  const chosen = benchDecks.slice(0, session.decks);
  render(
    <I18nProvider language="de">
      {session.decks === 1 ? (
        <StudySession deck={chosen[0]!} onBack={() => undefined} />
      ) : (
        <StudySession
          deck={chosen[0]!}
          selectedDeckIds={chosen.map((deck) => deck.id)}
          deckNamesById={Object.fromEntries(chosen.map((deck) => [deck.id, deck.name]))}
          sessionTitle="Bench"
          onBack={() => undefined}
        />
      )}
    </I18nProvider>,
  );
  const counter = await screen.findByTestId('session-counter', undefined, { timeout: 120_000 });
  session.total = Number(counter.textContent?.split(' / ')[1]);
}

async function rateOnce(session: Session): Promise<void> {
  const position = session.rated + 1;
  await counterShows(`${position} / ${session.total}`);
  await act(async () => {
    fireEvent.click(buttonWithText('Antwort zeigen'));
  });
  const easy = buttonWithText('Einfach');
  const shown = counterShows(`${position + 1} / ${session.total}`);
  const start = performance.now();
  fireEvent.click(easy);
  session.timings.push((await shown) - start);
  session.rated += 1;
}

function reportOne(_task: unknown, mode?: 'warmup' | 'run') {
  const { timings } = sessions.one;
  if (mode !== 'run' || timings.length === 0) return;
  process.stdout.write(
    `[rating bench] ${CARDS} cards, ${REVIEWS} reviews: median ${median(timings).toFixed(1)} ms ` +
      `from a rating to the next card over ${timings.length} ratings (goal ≤ 50 ms)\n`,
  );
}

function reportTwo(_task: unknown, mode?: 'warmup' | 'run') {
  const one = median(sessions.one.timings);
  const { timings } = sessions.two;
  if (mode !== 'run' || timings.length === 0) return;
  const two = median(timings);
  process.stdout.write(
    `[rating bench] two decks of ${CARDS / DECKS} cards together: median ${two.toFixed(1)} ms ` +
      `against ${one.toFixed(1)} ms for one deck, ratio ${(two / one).toFixed(2)} (goal ≤ 1.2)\n`,
  );
}

const options = { iterations: RATINGS, time: 0, warmupIterations: 0, warmupTime: 0 };

describe('rating to next card', () => {
  bench('rate Easy, one deck', () => rateOnce(sessions.one), {
    ...options,
    setup: () => startSession(sessions.one),
    teardown: reportOne,
  });
  bench('rate Easy, two decks', () => rateOnce(sessions.two), {
    ...options,
    setup: () => startSession(sessions.two),
    teardown: reportTwo,
  });
});
