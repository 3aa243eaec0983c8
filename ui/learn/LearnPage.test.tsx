// The learn page against the real backend: the hub's areas and choices, what it stores, and
// the session it starts.
import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { getDatabase } from '@/data/database';
import { notifyContentChanged } from '@/data/windowEvents';
import { createDeck, createSubjectArea, deleteSubjectArea } from '@/decks/repository';
import { I18nProvider } from '@/i18n/I18nProvider';
import { loadLearningHubPreferences, saveLearningHubPreferences } from './hubPreferences';
import { LearnPage } from './LearnPage';

const ids: Record<string, string> = {};

async function addCards(deckId: string, due: number, later: number): Promise<void> {
  const db = await getDatabase();
  const times = [
    ...Array<string | null>(due).fill(null),
    ...Array<string | null>(later).fill(new Date(Date.now() + 86_400_000).toISOString()),
  ];
  for (const [index, next] of times.entries()) {
    await db.execute(
      `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at)
       VALUES (?, ?, 'Q', 'A', '2026-01-01T00:00:00.000Z', ?)`,
      [`${deckId}-${index}`, deckId, next],
    );
  }
}

beforeAll(async () => {
  const biology = await createSubjectArea('Biologie');
  const history = await createSubjectArea('Geschichte');
  const gone = await createSubjectArea('Weg');
  ids.biology = biology.id;
  ids.history = history.id;
  for (const [key, name, area, due, later] of [
    ['cells', 'Zellen', biology.id, 2, 1],
    ['plants', 'Pflanzen', biology.id, 0, 3],
    ['rome', 'Rom', history.id, 0, 2],
    ['orphan', 'Waise', gone.id, 1, 0],
    ['loose', 'Lose', null, 0, 1],
  ] as const) {
    const deck = await createDeck({ name, description: '', subjectAreaId: area });
    ids[key] = deck.id;
    await addCards(deck.id, due, later);
  }
  await createDeck({ name: 'Leer', description: '', subjectAreaId: history.id });
  await deleteSubjectArea(gone.id);
});

function renderPage() {
  return render(
    <I18nProvider language="en">
      <LearnPage />
    </I18nProvider>,
  );
}

const subjectSelect = () => screen.getByLabelText('Subject area') as HTMLSelectElement;
const checkbox = (name: string) =>
  screen.getByRole('checkbox', { name: new RegExp(`^${name}`) }) as HTMLInputElement;
const startButton = () => screen.getByRole('button', { name: /^Start/ }) as HTMLButtonElement;

describe('LearnPage', () => {
  it('shows the first area with all of its decks chosen at first use', async () => {
    const view = renderPage();
    await screen.findByRole('heading', { name: 'Study' });
    expect([...subjectSelect().options].map((option) => option.textContent)).toEqual([
      'Biologie (2)',
      'Geschichte (1)',
      'No subject area (2)',
    ]);
    expect(subjectSelect().value).toBe(ids.biology);
    expect(checkbox('Zellen').checked).toBe(true);
    expect(checkbox('Pflanzen').checked).toBe(true);
    expect(screen.getByText('2 of 2 decks selected')).toBeTruthy();
    expect(screen.getByText('2 decks · 6 cards · 2 due')).toBeTruthy();
    view.unmount();
  });

  it('stores ticks per area, keeps them across a remount, and starts over the chosen decks', async () => {
    const first = renderPage();
    await screen.findByRole('heading', { name: 'Study' });
    fireEvent.click(checkbox('Pflanzen'));
    expect(screen.getByText('1 of 2 decks selected')).toBeTruthy();
    await waitFor(async () =>
      expect(await loadLearningHubPreferences()).toEqual({
        lastAreaKey: ids.biology,
        selectedDeckIdsByArea: { [ids.biology]: [ids.cells] },
      }),
    );
    first.unmount();

    renderPage();
    await screen.findByRole('heading', { name: 'Study' });
    expect(checkbox('Zellen').checked).toBe(true);
    expect(checkbox('Pflanzen').checked).toBe(false);
    fireEvent.click(startButton());
    // The session over the chosen deck, titled with the area: its two new cards.
    expect(await screen.findByRole('heading', { name: 'Biologie' })).toBeTruthy();
    expect(screen.getByText('FSRS study')).toBeTruthy();
    // Back shows the hub again, in scheduled mode.
    fireEvent.click(screen.getByRole('button', { name: 'Exit' }));
    await screen.findByRole('heading', { name: 'Study' });
    expect(screen.getByRole('button', { name: /FSRS study/ }).getAttribute('aria-pressed')).toBe(
      'true',
    );
  });

  it('keeps the start off without due cards until practice is chosen, and with no deck', async () => {
    const view = renderPage();
    await screen.findByRole('heading', { name: 'Study' });
    fireEvent.change(subjectSelect(), { target: { value: ids.history } });
    expect(screen.getByText('1 deck · 2 cards · 0 due')).toBeTruthy();
    expect(startButton().disabled).toBe(true);
    expect(screen.getByText(/Nothing is due in the selected decks/)).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: /Free practice/ }));
    expect(startButton().textContent).toBe('Start free practice');
    expect(startButton().disabled).toBe(false);
    fireEvent.click(startButton());
    // The session starts in practice mode over the area's deck.
    expect(await screen.findByRole('heading', { name: 'Geschichte' })).toBeTruthy();
    expect(screen.getByText('Free practice')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Exit' }));
    await screen.findByRole('heading', { name: 'Study' });
    // The hub comes back in scheduled mode, with the area kept.
    expect(subjectSelect().value).toBe(ids.history);
    expect(startButton().disabled).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: /Free practice/ }));

    fireEvent.click(screen.getByRole('button', { name: 'Select none' }));
    expect(startButton().disabled).toBe(true);
    expect(screen.queryByText(/Nothing is due in the selected decks/)).toBeNull();
    await waitFor(async () =>
      expect((await loadLearningHubPreferences()).selectedDeckIdsByArea[ids.history]).toEqual([]),
    );
    view.unmount();
  }, 30_000);

  it('falls back to the first area for a deleted last area, and stores that one on a tick', async () => {
    await saveLearningHubPreferences({
      lastAreaKey: 'deleted',
      selectedDeckIdsByArea: { [ids.biology]: [ids.cells, 'gone-deck'] },
    });
    renderPage();
    await screen.findByRole('heading', { name: 'Study' });
    expect(subjectSelect().value).toBe(ids.biology);
    fireEvent.click(screen.getByRole('button', { name: 'Select all' }));
    await waitFor(async () =>
      expect(await loadLearningHubPreferences()).toEqual({
        lastAreaKey: ids.biology,
        selectedDeckIdsByArea: { [ids.biology]: [ids.cells, ids.plants] },
      }),
    );
    // The deck of a deleted area and the deck without area are listed together, last.
    fireEvent.change(subjectSelect(), { target: { value: '__ungrouped__' } });
    expect(checkbox('Lose')).toBeTruthy();
    expect(checkbox('Waise')).toBeTruthy();
    fireEvent.change(screen.getByLabelText('Search decks'), { target: { value: 'WAI' } });
    expect(screen.queryByRole('checkbox', { name: /^Lose/ })).toBeNull();
    fireEvent.change(screen.getByLabelText('Search decks'), { target: { value: 'xyz' } });
    expect(screen.getByText('No deck matches your search.')).toBeTruthy();
    // Choosing an area stores it as the last one and leaves the deck choices alone.
    await waitFor(async () =>
      expect(await loadLearningHubPreferences()).toEqual({
        lastAreaKey: '__ungrouped__',
        selectedDeckIdsByArea: { [ids.biology]: [ids.cells, ids.plants] },
      }),
    );
  });

  it('counts a learning card as due once it comes due while the hub stays open', async () => {
    const area = await createSubjectArea('Chemie');
    const deck = await createDeck({ name: 'Säuren', description: '', subjectAreaId: area.id });
    await addCards(deck.id, 0, 1);
    renderPage();
    await screen.findByRole('heading', { name: 'Study' });
    fireEvent.change(subjectSelect(), { target: { value: area.id } });
    fireEvent.change(screen.getByLabelText('Search decks'), { target: { value: 'sä' } });
    expect(screen.getByText('1 deck · 1 card · 0 due')).toBeTruthy();

    // A second card of a learning step, due in a few seconds; an edit tells the screens.
    const db = await getDatabase();
    await db.execute(
      `INSERT INTO cards (id, deck_id, front, back, created_at, next_review_at)
       VALUES ('soon', ?, 'Q', 'A', '2026-01-01T00:00:00.000Z', ?)`,
      [deck.id, new Date(Date.now() + 4_000).toISOString()],
    );
    act(() => notifyContentChanged());
    await waitFor(() => expect(screen.getByText('1 deck · 2 cards · 0 due')).toBeTruthy());
    expect(startButton().disabled).toBe(true);
    // Guards: "0 due" and a disabled start until the user switches sections.
    await waitFor(() => expect(screen.getByText('1 deck · 2 cards · 1 due')).toBeTruthy(), {
      timeout: 20_000,
    });
    expect(startButton().disabled).toBe(false);
    // The reload kept the hub, with its search.
    expect((screen.getByLabelText('Search decks') as HTMLInputElement).value).toBe('sä');
  }, 40_000);
});
