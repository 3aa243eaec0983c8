import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { makeDeck, rows, run } from '@/cards/testSupport';
import { getDatabase } from '@/data/database';
import {
  addNote,
  barButton,
  deckNamed,
  renderDetail,
  rowsShown,
  rowTitles,
  selectedTitle,
} from './detailTestSupport';

beforeAll(async () => {
  await getDatabase();
});

afterEach(() => {
  vi.restoreAllMocks();
});

const list = () => screen.getByRole('listbox');
const key = (name: string) => fireEvent.keyDown(list(), { key: name });
const search = (text: string) =>
  fireEvent.change(screen.getByPlaceholderText('Search learning content...'), {
    target: { value: text },
  });
const previewPosition = () =>
  within(screen.getByTestId('learning-item-preview')).getByText(/^Learning item \d+ of \d+$/)
    .textContent;

async function deckIdsOfCards(cardIds: string[]): Promise<string[]> {
  const found = await rows<{ id: string; deck_id: string }>(
    `SELECT id, deck_id FROM cards WHERE id IN (${cardIds.map(() => '?').join(', ')})`,
    cardIds,
  );
  return cardIds.map((id) => found.find((row) => row.id === id)?.deck_id ?? 'gone');
}

/** Answers the program's own delete question, which must hold `question`. */
async function answer(question: string, button: 'Delete' | 'Cancel') {
  const dialog = await screen.findByRole('dialog', { name: 'Confirm deletion' });
  expect(within(dialog).getByText(question)).toBeTruthy();
  // The safe answer waits under the cursor.
  await waitFor(() =>
    expect(document.activeElement).toBe(within(dialog).getByRole('button', { name: 'Cancel' })),
  );
  await act(async () => {
    fireEvent.click(within(dialog).getByRole('button', { name: button }));
  });
  await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
}

describe('DeckDetail', { timeout: 60_000 }, () => {
  it('lists notes as items, newest first, and counts items and cards', async () => {
    const deckId = await makeDeck('Erdkunde');
    await addNote(deckId, 1, 'Hauptstadt von Peru?', 'Lima');
    await addNote(deckId, 2, '{{c1::Bern}} liegt in der {{c2::Schweiz}} an der {{c3::Aare}}', '', {
      type: 'cloze',
    });
    await addNote(deckId, 3, 'Längster Fluss?', '**Nil**');
    await renderDetail(await deckNamed('Erdkunde'));

    expect(rowTitles()).toEqual([
      'Längster Fluss?',
      'Bern liegt in der Schweiz an der Aare',
      'Hauptstadt von Peru?',
    ]);
    expect(screen.getByTestId('deck-counts').textContent).toBe('3 learning items · 5 study cards');
    expect(screen.getByTestId('item-count').textContent).toBe('3 of 3 learning items');
    // The newest item is selected at first.
    expect(selectedTitle()).toBe('Längster Fluss?');
  });

  it('searches fronts, backs and cloze answers; browses the visible rows by keyboard', async () => {
    const deckId = await makeDeck('Suche');
    await addNote(deckId, 1, 'Alpha', 'erste Antwort');
    await addNote(deckId, 2, 'Beta', 'ZWEITE Antwort');
    await addNote(deckId, 3, 'Die {{c1::Gammastrahlung}} ist stark', '', { type: 'cloze' });
    await addNote(deckId, 4, 'Delta', 'vierte Antwort');
    await renderDetail(await deckNamed('Suche'));
    expect(rowTitles()).toEqual(['Delta', 'Die Gammastrahlung ist stark', 'Beta', 'Alpha']);

    // Home and End jump; the arrows stop at the ends.
    key('End');
    expect(selectedTitle()).toBe('Alpha');
    key('ArrowDown');
    expect(selectedTitle()).toBe('Alpha');
    key('Home');
    key('ArrowUp');
    expect(selectedTitle()).toBe('Delta');
    key('ArrowDown');
    expect(selectedTitle()).toBe('Die Gammastrahlung ist stark');
    expect(previewPosition()).toBe('Learning item 2 of 4');

    // Trimmed and lower-cased; a text only on a card's back finds its item.
    search('  zweite ');
    expect(rowTitles()).toEqual(['Beta']);
    expect(screen.getByTestId('item-count').textContent).toBe('1 of 4 learning items');
    // The hidden selection stays in the preview.
    expect(previewPosition()).toBe('Learning item 2 of 4');
    key('ArrowUp');
    expect(selectedTitle()).toBe('Beta');

    // Inside a cloze answer, against the raw text.
    search('gammastr');
    expect(rowTitles()).toEqual(['Die Gammastrahlung ist stark']);
    search('antwort');
    expect(rowTitles()).toEqual(['Delta', 'Beta', 'Alpha']);
    // The earlier selection shows again; row numbers count the visible rows, the preview
    // counts among all items.
    expect(selectedTitle()).toBe('Beta');
    key('ArrowDown');
    expect(selectedTitle()).toBe('Alpha');
    expect(within(rowsShown()[2]).getByText('3')).toBeTruthy();
    expect(previewPosition()).toBe('Learning item 4 of 4');
    // Keys that are not the list's are left alone.
    key('a');
    expect(selectedTitle()).toBe('Alpha');

    // Enter edits the selected item's note.
    key('Enter');
    const dialog = await screen.findByRole('dialog');
    expect(within(dialog).getByText('Edit learning item')).toBeTruthy();
    expect(
      (within(dialog).getByPlaceholderText('What do you want to remember?') as HTMLTextAreaElement)
        .value,
    ).toBe('Alpha');
  });

  it('in bulk mode Enter and clicks toggle; a selection hidden by the search stays selected', async () => {
    const deckId = await makeDeck('Auswahl');
    const [a] = await addNote(deckId, 1, 'Apfel', 'apple');
    const [b] = await addNote(deckId, 2, 'Birne', 'pear');
    const cloze = await addNote(deckId, 3, '{{c1::Kirsche}} und {{c2::Pflaume}}', '', {
      type: 'cloze',
    });
    const [d] = await addNote(deckId, 4, 'Dattel', 'date');
    await renderDetail(await deckNamed('Auswahl'));

    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    expect(screen.getByTestId('selected-count').textContent).toBe('0 learning items selected');
    key('Enter'); // the selected item (the newest) joins the bulk set
    fireEvent.click(screen.getByRole('option', { name: /Kirsche/ }));
    expect(screen.getByTestId('selected-count').textContent).toBe('2 learning items selected');

    // Select all visible under a search, then deselect only the visible ones.
    search('birne');
    const toggleVisible = () =>
      screen.getByRole('button', { name: /Select all visible|Deselect visible/ });
    fireEvent.click(toggleVisible());
    expect(screen.getByTestId('selected-count').textContent).toBe('3 learning items selected');
    expect(toggleVisible().textContent).toBe('Deselect visible');
    fireEvent.click(toggleVisible());
    expect(screen.getByTestId('selected-count').textContent).toBe('2 learning items selected');
    fireEvent.click(toggleVisible());

    // Bulk delete asks once for all selected items, the hidden ones included.
    fireEvent.click(barButton('Delete'));
    await answer(
      'Really delete 3 learning items? All study cards generated from them will also be deleted.',
      'Cancel',
    );
    expect(await deckIdsOfCards([a, b, d, ...cloze])).toEqual(Array(5).fill(deckId));

    fireEvent.click(barButton('Delete'));
    await answer(
      'Really delete 3 learning items? All study cards generated from them will also be deleted.',
      'Delete',
    );
    await waitFor(() => expect(screen.queryByTestId('selected-count')).toBeNull());
    expect(await deckIdsOfCards([a, b, d, ...cloze])).toEqual([
      deckId,
      'gone',
      'gone',
      'gone',
      'gone',
    ]);
    expect(await rows('SELECT id FROM card_notes WHERE deck_id = ?', [deckId])).toHaveLength(1);
    search('');
    expect(rowTitles()).toEqual(['Apfel']);
  });

  it('deletes a single item after asking, and shows the empty state after the last', async () => {
    const deckId = await makeDeck('Einzeln');
    const ids = await addNote(deckId, 1, 'Eins', 'one', { type: 'reverse' });
    await renderDetail(await deckNamed('Einzeln'));
    fireEvent.click(
      within(screen.getByTestId('learning-item-preview')).getByRole('button', { name: 'Delete' }),
    );
    await answer(
      'Really delete this learning item? All study cards generated from it will also be deleted.',
      'Delete',
    );
    await screen.findByText('No cards yet');
    expect(await deckIdsOfCards(ids)).toEqual(['gone', 'gone']);
    expect(screen.getByRole('button', { name: 'Start studying' })).toHaveProperty('disabled', true);
    expect(screen.getByRole('button', { name: 'Create card' })).toHaveProperty('disabled', false);
  });

  it('moves whole notes to another deck and reloads the page decks', async () => {
    const deckId = await makeDeck('Quelle');
    const targetId = await makeDeck('Ziel');
    await makeDeck('Drittes');
    const kept = await addNote(deckId, 1, 'Bleibt', 'stays');
    const cloze = await addNote(deckId, 2, '{{c1::a}} {{c2::b}}', '', { type: 'cloze' });
    const basic = await addNote(deckId, 3, 'Geht', 'goes');
    const { onDecksChanged } = await renderDetail(await deckNamed('Quelle'));

    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    fireEvent.click(screen.getByRole('option', { name: /Geht/ }));
    fireEvent.click(screen.getByRole('option', { name: /a b/ }));
    fireEvent.click(barButton('Move'));

    const dialog = screen.getByRole('dialog', { name: 'Move learning items' });
    expect(
      within(dialog).getByText('Choose the deck the 2 selected learning items should be moved to.'),
    ).toBeTruthy();
    const targets = within(dialog).getAllByRole('button', { pressed: false });
    expect(targets.map((button) => button.textContent)).toEqual(
      expect.arrayContaining([expect.stringContaining('Ziel'), expect.stringContaining('Drittes')]),
    );
    expect(targets.some((button) => button.textContent?.includes('Quelle'))).toBe(false);
    const confirmButton = within(dialog).getByRole('button', { name: 'Move' });
    expect(confirmButton).toHaveProperty('disabled', true);
    fireEvent.click(within(dialog).getByRole('button', { name: /Ziel/ }));
    await act(async () => {
      fireEvent.click(confirmButton);
    });

    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(onDecksChanged).toHaveBeenCalledTimes(1);
    expect(await deckIdsOfCards([...kept, ...cloze, ...basic])).toEqual([
      deckId,
      targetId,
      targetId,
      targetId,
    ]);
    const notes = await rows<{ deck_id: string }>(
      'SELECT n.deck_id FROM card_notes n JOIN cards c ON c.note_id = n.id WHERE c.id IN (?, ?)',
      [cloze[0], basic[0]],
    );
    expect(notes.map((note) => note.deck_id)).toEqual([targetId, targetId]);
    expect(rowTitles()).toEqual(['Bleibt']);
    expect(screen.queryByTestId('selected-count')).toBeNull();
  });

  it('a failed move keeps the dialog, the bulk selection and the cards, and shows the banner', async () => {
    const deckId = await makeDeck('Fest');
    await makeDeck('Woandershin');
    const ids = await addNote(deckId, 1, 'Klebt', 'sticks');
    await renderDetail(await deckNamed('Fest'));
    fireEvent.click(screen.getByRole('button', { name: 'Select' }));
    fireEvent.click(screen.getByRole('option', { name: /Klebt/ }));
    fireEvent.click(barButton('Move'));
    const dialog = screen.getByRole('dialog', { name: 'Move learning items' });
    fireEvent.click(within(dialog).getByRole('button', { name: /Woandershin/ }));
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run(
      `CREATE TRIGGER refuse_move BEFORE UPDATE OF deck_id ON cards
       BEGIN SELECT RAISE(ABORT, 'nein'); END`,
    );
    try {
      await act(async () => {
        fireEvent.click(within(dialog).getByRole('button', { name: 'Move' }));
      });
      await screen.findByText('The selected learning items could not be moved.');
    } finally {
      await run('DROP TRIGGER refuse_move');
    }
    expect(screen.getByRole('dialog', { name: 'Move learning items' })).toBeTruthy();
    expect(within(dialog).getByRole('button', { name: 'Move' })).toHaveProperty('disabled', false);
    expect(screen.getByTestId('selected-count').textContent).toBe('1 learning item selected');
    expect(await deckIdsOfCards(ids)).toEqual([deckId]);
  });

  it('offers no target when the deck is the only one', async () => {
    const deckId = await makeDeck('Allein');
    await addNote(deckId, 1, 'Nur', 'only');
    const deck = await deckNamed('Allein');
    await renderDetail(deck, [deck]);
    fireEvent.click(
      within(screen.getByTestId('learning-item-preview')).getByRole('button', { name: 'Move' }),
    );
    const dialog = screen.getByRole('dialog', { name: 'Move learning items' });
    expect(
      within(dialog).getByText('There is no other deck available to move learning items to.'),
    ).toBeTruthy();
    expect(within(dialog).getByRole('button', { name: 'Move' })).toHaveProperty('disabled', true);
    fireEvent.click(within(dialog).getAllByRole('button', { name: 'Cancel' })[0]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('edits a basic note from its sides and a reverse note from its content, writing the edit', async () => {
    const deckId = await makeDeck('Bearbeiten');
    const [basic] = await addNote(deckId, 1, 'Frage', 'Antwort');
    const reverse = await addNote(deckId, 2, 'Hund', 'dog', { type: 'reverse' });
    // A reverse note opens on its stored sides, whatever its cards show.
    await run("UPDATE cards SET front = 'alt', back = 'alt' WHERE id IN (?, ?)", reverse);
    await renderDetail(await deckNamed('Bearbeiten'));
    const field = (placeholder: string) =>
      within(screen.getByRole('dialog')).getByPlaceholderText(placeholder) as HTMLTextAreaElement;
    const save = async () => {
      fireEvent.click(
        within(screen.getByRole('dialog')).getByRole('button', { name: 'Save changes' }),
      );
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
      await waitFor(() => expect(screen.queryByRole('listbox')).not.toBeNull());
    };

    key('Enter');
    await screen.findByRole('dialog');
    expect([field('For example a term').value, field('For example its meaning').value]).toEqual([
      'Hund',
      'dog',
    ]);
    fireEvent.change(field('For example a term'), { target: { value: 'Katze' } });
    await save();
    expect(
      await rows('SELECT front, back FROM cards WHERE id IN (?, ?) ORDER BY template_key', reverse),
    ).toEqual([
      { front: 'Katze', back: 'dog' },
      { front: 'dog', back: 'Katze' },
    ]);

    key('End');
    key('Enter');
    await screen.findByRole('dialog');
    const answer = 'The answer to your question';
    expect([field('What do you want to remember?').value, field(answer).value]).toEqual([
      'Frage',
      'Antwort',
    ]);
    fireEvent.change(field(answer), { target: { value: 'neue Antwort' } });
    await save();
    expect(
      await rows(
        'SELECT c.front, c.back, n.content_json FROM cards c JOIN card_notes n ON n.id = c.note_id WHERE c.id = ?',
        [basic],
      ),
    ).toEqual([
      {
        front: 'Frage',
        back: 'neue Antwort',
        content_json: JSON.stringify({ front: 'Frage', back: 'neue Antwort' }),
      },
    ]);
  });

  it('a new note becomes the selected item even while the search hides it', async () => {
    const deckId = await makeDeck('Neu');
    await addNote(deckId, 1, 'Alt', 'old');
    await renderDetail(await deckNamed('Neu'));
    search('alt');
    fireEvent.click(screen.getByRole('button', { name: 'Create card' }));
    fireEvent.change(screen.getByPlaceholderText('What do you want to remember?'), {
      target: { value: 'Frisch' },
    });
    fireEvent.change(screen.getByPlaceholderText('The answer to your question'), {
      target: { value: 'fresh' },
    });
    fireEvent.click(screen.getByRole('button', { name: 'Create and continue' }));
    await waitFor(() =>
      expect(
        within(screen.getByTestId('learning-item-preview')).queryByText('Frisch'),
      ).not.toBeNull(),
    );
    // The page behind the open editor is hidden from the accessibility tree until it closes.
    fireEvent.click(screen.getAllByRole('button', { name: 'Done' })[0]);
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(rowTitles()).toEqual(['Alt']);
    expect(screen.getByTestId('deck-counts').textContent).toBe('2 learning items · 2 study cards');
  });
});
