import { act, fireEvent, render, renderHook, screen, waitFor } from '@testing-library/react';
import type { ReactNode } from 'react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import {
  createBasicCard,
  createClozeNote,
  updateBasicCard,
  updateClozeNote,
} from '@/cards/noteCalls';
import { makeDeck, rows, run } from '@/cards/testSupport';
import { integralSheet } from '@/cards/markdown/formulaSheets';
import { immediateOutcome } from '@/cards/markdown/markdownRenderer';
import { getDatabase } from '@/data/database';
import { translateOutsideReact } from '@/i18n/documentLanguage';
import { listenWindowEvent, REVIEW_SAVED } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { Rating } from './scheduling';
import { StudySession, type StudySessionProps } from './StudySession';
import { useReviewSession } from './useReviewSession';

beforeAll(async () => {
  await getDatabase();
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function deckWith(fronts: string[]): Promise<{ id: string; name: string; cards: string[] }> {
  const name = `Deck ${crypto.randomUUID().slice(0, 8)}`;
  const id = await makeDeck(name);
  const cards: string[] = [];
  for (const front of fronts) cards.push((await createBasicCard(id, front, `${front} back`)).id);
  return { id, name, cards };
}

function renderSession(props: Partial<StudySessionProps> & Pick<StudySessionProps, 'deck'>) {
  const onBack = vi.fn();
  render(
    <I18nProvider language="de">
      <StudySession onBack={onBack} {...props} />
    </I18nProvider>,
  );
  return { onBack };
}

async function counter(text: string): Promise<void> {
  await waitFor(() => expect(screen.getByTestId('session-counter').textContent).toBe(text));
}

async function reviewCount(cardIds: readonly string[]): Promise<number> {
  const [row] = await rows<{ n: number }>(
    `SELECT COUNT(*) AS n FROM reviews WHERE card_id IN (SELECT value FROM json_each(?))`,
    [JSON.stringify(cardIds)],
  );
  return Number(row?.n ?? 0);
}

describe('a scheduled session', () => {
  it('studies three new cards to the end, storing each rating', async () => {
    const deck = await deckWith(['Eins', 'Zwei', 'Drei']);
    const saved = vi.fn();
    const stop = listenWindowEvent(REVIEW_SAVED, saved);
    renderSession({ deck });
    for (const position of ['1 / 3', '2 / 3', '3 / 3']) {
      await counter(position);
      fireEvent.click(screen.getByRole('button', { name: 'Antwort zeigen' }));
      fireEvent.click(await screen.findByRole('button', { name: /^Einfach/ }));
    }
    await screen.findByText('Sitzung abgeschlossen');
    expect(screen.getByText('Du hast 3 Karten bearbeitet.')).toBeTruthy();
    stop();
    expect(saved).toHaveBeenCalledTimes(3);
    expect(await reviewCount(deck.cards)).toBe(3);
    // A single deck shows its own name and no deck line.
    expect(screen.queryByText(/Aktuelles Deck/)).toBeNull();
  });

  it("prepares the next card's answer while the current card's question is shown", async () => {
    // Guards: a learner who reveals the next card quickly waiting for its sheet to be typeset.
    const name = `Deck ${crypto.randomUUID().slice(0, 8)}`;
    const id = await makeDeck(name);
    const backs = [integralSheet(30), integralSheet(31)];
    for (const [index, back] of backs.entries()) await createBasicCard(id, `Blatt ${index}`, back);
    renderSession({ deck: { id, name } });
    await counter('1 / 2');
    const label = translateOutsideReact('markdown.footnotes');
    // The shown card's answer and the next one's, whichever is which.
    await waitFor(
      () =>
        expect(backs.every((back) => immediateOutcome(back, label)?.kind === 'tree')).toBe(true),
      { timeout: 60_000 },
    );
    expect(screen.queryByTestId('basic-answer')).toBeNull();
  });

  it('reveals with Enter, but not with Shift held or on a focused button', async () => {
    const deck = await deckWith(['Frage']);
    renderSession({ deck });
    await counter('1 / 1');
    fireEvent.keyDown(window, { key: 'Enter', shiftKey: true });
    fireEvent.keyDown(screen.getByRole('button', { name: 'Beenden' }), { key: 'Enter' });
    expect(screen.queryByText('Wie gut wusstest du die Antwort?')).toBeNull();
    fireEvent.keyDown(document.body, { key: 'Enter' });
    await screen.findByText('Wie gut wusstest du die Antwort?');
    expect(screen.getAllByRole('button', { name: /Nochmal|Schwer|Gut|Einfach/ })).toHaveLength(4);
    // The previews of a new card: 1, 6 and 10 minutes.
    expect(screen.getByRole('button', { name: /^Nochmal/ }).textContent).toContain('1 Min.');
    expect(screen.getByRole('button', { name: /^Schwer/ }).textContent).toContain('6 Min.');
    expect(screen.getByRole('button', { name: /^Gut/ }).textContent).toContain('10 Min.');
  });

  it('waits for a card rated Again, and practises that card alone on request', async () => {
    const deck = await deckWith(['Allein']);
    renderSession({ deck });
    await counter('1 / 1');
    fireEvent.click(screen.getByRole('button', { name: 'Antwort zeigen' }));
    fireEvent.click(await screen.findByRole('button', { name: /^Nochmal/ }));
    await screen.findByText('Kurze Pause');
    expect(screen.getByTestId('waiting-countdown').textContent).toMatch(/^(1:00|0:5\d)$/);
    fireEvent.click(screen.getByRole('button', { name: 'Diese Karte jetzt üben' }));
    await counter('1 / 1');
    expect(screen.getByText('Freies Training')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Zurück zum FSRS-Lernen' })).toBeTruthy();
  });

  it('shows a failed save under the buttons and lets the same card be rated again', async () => {
    const deck = await deckWith(['Fehler']);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    renderSession({ deck });
    await counter('1 / 1');
    fireEvent.click(screen.getByRole('button', { name: 'Antwort zeigen' }));
    await run(
      `CREATE TRIGGER refuse_session_reviews BEFORE INSERT ON reviews
       BEGIN SELECT RAISE(ABORT, 'refused'); END`,
    );
    try {
      fireEvent.click(await screen.findByRole('button', { name: /^Einfach/ }));
      await screen.findByText('Die Bewertung konnte nicht gespeichert werden.');
    } finally {
      await run('DROP TRIGGER refuse_session_reviews');
    }
    const easy = screen.getByRole('button', { name: /^Einfach/ }) as HTMLButtonElement;
    expect(easy.disabled).toBe(false);
    fireEvent.click(easy);
    await screen.findByText('Du hast 1 Karte bearbeitet.');
    expect(await reviewCount(deck.cards)).toBe(1);
  });

  it('leads to the empty screen when the only card is deleted', async () => {
    const deck = await deckWith(['Weg']);
    renderSession({ deck });
    await counter('1 / 1');
    await waitFor(() =>
      expect(
        (screen.getByRole('button', { name: 'Karte bearbeiten' }) as HTMLButtonElement).disabled,
      ).toBe(false),
    );
    fireEvent.click(screen.getByRole('button', { name: 'Karte löschen' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Endgültig löschen' }));
    await screen.findByText('Alles erledigt!');
    expect(await rows('SELECT id FROM cards WHERE id = ?', [deck.cards[0]])).toEqual([]);
  });

  it('names the current deck in a session over several decks', async () => {
    const first = await deckWith(['Aus eins']);
    const second = await deckWith([]);
    renderSession({
      deck: first,
      selectedDeckIds: [first.id, second.id],
      deckNamesById: { [second.id]: second.name },
      sessionTitle: 'Biologie',
    });
    await counter('1 / 1');
    expect(screen.getByRole('heading', { name: 'Biologie' })).toBeTruthy();
    // Not listed in the map: the session deck's own name serves.
    expect(screen.getByTitle(first.name)).toBeTruthy();
  });
});

describe('free practice', () => {
  it('stores nothing and sends no event', async () => {
    const deck = await deckWith(['P1', 'P2']);
    const saved = vi.fn();
    const stop = listenWindowEvent(REVIEW_SAVED, saved);
    renderSession({ deck, initialMode: 'practice' });
    await counter('1 / 2');
    fireEvent.click(screen.getByRole('button', { name: 'Antwort zeigen' }));
    fireEvent.click(await screen.findByRole('button', { name: 'Nochmal zeigen' }));
    await counter('1 / 2');
    for (const position of ['1 / 2', '2 / 2']) {
      await counter(position);
      fireEvent.click(screen.getByRole('button', { name: 'Antwort zeigen' }));
      fireEvent.click(await screen.findByRole('button', { name: 'Weiter' }));
    }
    await screen.findByText('Du hast 2 Karten frei geübt. Die FSRS-Planung bleibt unverändert.');
    stop();
    expect(saved).not.toHaveBeenCalled();
    expect(await reviewCount(deck.cards)).toBe(0);
    expect(
      await rows('SELECT fsrs_state FROM cards WHERE deck_id = ? AND fsrs_state IS NOT NULL', [
        deck.id,
      ]),
    ).toEqual([]);
  });
});

function wrapper({ children }: { children: ReactNode }) {
  return <I18nProvider language="de">{children}</I18nProvider>;
}

describe('the waiting timer', () => {
  it('brings a card rated Again back as current once its minute has passed', async () => {
    const deck = await deckWith(['Gleich wieder']);
    const { result } = renderHook(() => useReviewSession(deck.id, 'scheduled', null), { wrapper });
    await waitFor(() => expect(result.current.loading).toBe(false));
    // Only the clock and the interval are faked; the bridge to the backend stays real.
    vi.useFakeTimers({ toFake: ['Date', 'setInterval', 'clearInterval'] });
    try {
      await act(() => result.current.rateCard(Rating.Again));
      expect(result.current.waiting).toBe(true);
      expect(result.current.current).toBeNull();
      expect(result.current.waitSeconds).toBe(60);
      act(() => vi.advanceTimersByTime(30_000));
      expect(result.current.waitSeconds).toBe(30);
      act(() => vi.advanceTimersByTime(30_000));
      expect(result.current.current?.id).toBe(deck.cards[0]);
      expect(result.current.waiting).toBe(false);
      expect(result.current.completed).toBe(1);
    } finally {
      vi.useRealTimers();
    }
  });
});

describe('after an edit', () => {
  it('drops a card the edit deleted, so the session goes on', async () => {
    const deckId = await makeDeck(`Cloze ${crypto.randomUUID()}`);
    const { records } = await createClozeNote(deckId, '{{c1::Paris}} liegt an der {{c2::Seine}}.');
    const { result } = renderHook(() => useReviewSession(deckId, 'scheduled', null), { wrapper });
    await waitFor(() => expect(result.current.loading).toBe(false));
    expect(result.current.total).toBe(2);
    const shown = result.current.current!;
    const kept = records.find((record) => record.id !== shown.id)!;
    // Removing the shown card's gap deletes its card.
    const text =
      shown.templateKey === 'cloze:c1'
        ? 'Paris liegt an der {{c2::Seine}}.'
        : '{{c1::Paris}} liegt an der Seine.';
    await updateClozeNote(kept.id, text);

    await act(() => result.current.refreshEditedCards());
    expect(result.current.total).toBe(1);
    expect(result.current.current?.id).toBe(kept.id);
    await act(() => result.current.rateCard(Rating.Easy));
    expect(result.current.error).toBeNull();
    expect(result.current.finished).toBe(true);
  });

  it('shows the edited text and keeps the answer revealed', async () => {
    const deck = await deckWith(['Alt']);
    const { result } = renderHook(() => useReviewSession(deck.id, 'scheduled', null), { wrapper });
    await waitFor(() => expect(result.current.loading).toBe(false));
    act(() => result.current.setRevealed(true));
    await updateBasicCard(deck.cards[0]!, 'Neu', 'Antwort');
    await act(() => result.current.refreshEditedCards());
    expect(result.current.current?.front).toBe('Neu');
    expect(result.current.revealed).toBe(true);
    expect(result.current.total).toBe(1);
  });
});
