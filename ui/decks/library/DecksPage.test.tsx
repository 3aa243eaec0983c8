import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { createDeck, createSubjectArea, listDecks, listSubjectAreas } from '../repository';
import {
  areaGrip,
  card,
  clearDecks,
  deckGrip,
  deckNamesIn,
  drag,
  expand,
  renderPage,
  section,
} from './pageTestSupport';

beforeEach(async () => {
  await clearDecks();
});

afterEach(() => {
  vi.restoreAllMocks();
  document.documentElement.lang = '';
});

const dialog = () => screen.getByRole('dialog');
const typeInto = (label: string, value: string) =>
  fireEvent.change(within(dialog()).getByLabelText(label), { target: { value } });
/** The dialog's button of that name; the footer's when the close button shares it. */
const button = (name: string) => within(dialog()).getAllByRole('button', { name }).at(-1)!;

async function storedArea(name: string): Promise<string | null> {
  return (await listDecks()).find((deck) => deck.name === name)?.subjectAreaId ?? null;
}

describe('decks page dialogs', () => {
  it('creates areas and decks; blank names stay disabled and a taken area name is refused', async () => {
    await renderPage();
    expect(screen.getByRole('button', { name: 'Create your first deck' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: 'New subject area' }));
    typeInto('Name', '   ');
    expect(button('Save').hasAttribute('disabled')).toBe(true);
    typeInto('Name', ' Languages ');
    fireEvent.click(button('Save'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fireEvent.click(screen.getByRole('button', { name: 'New subject area' }));
    typeInto('Name', 'LANGUAGES');
    fireEvent.click(button('Save'));
    const refused = 'The subject area could not be created. The name may already be in use.';
    // Guards: the database's message shown, or the dialog closing on failure.
    await waitFor(() =>
      // The page's banner behind the dialog too, hidden from the accessibility tree meanwhile.
      expect(screen.getAllByRole('alert', { hidden: true }).map((a) => a.textContent)).toEqual([
        refused,
        refused,
      ]),
    );
    fireEvent.click(button('Cancel'));

    const [languages] = await listSubjectAreas();
    fireEvent.click(screen.getByRole('button', { name: 'New deck' }));
    typeInto('Name', '  ');
    expect(button('Create deck').hasAttribute('disabled')).toBe(true);
    typeInto('Name', ' Spanish ');
    typeInto('Subject area', languages.id);
    typeInto('Description', ' Verbs ');
    fireEvent.click(button('Create deck'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect((await listDecks()).map((d) => [d.name, d.description, d.subjectAreaId])).toEqual([
      ['Spanish', 'Verbs', languages.id],
    ]);
    // A new area shows collapsed.
    expect(deckNamesIn('Languages')).toEqual([]);
    expand('Languages');
    expect(deckNamesIn('Languages')).toEqual(['Spanish']);
  });

  it('never stores an area that was deleted while the deck dialog kept it', async () => {
    const doomed = await createSubjectArea('Doomed');
    await renderPage();
    fireEvent.click(screen.getByRole('button', { name: 'New deck' }));
    typeInto('Name', 'Kept values');
    typeInto('Subject area', doomed.id);
    fireEvent.click(button('Cancel'));

    fireEvent.click(within(section('Doomed')).getByRole('button', { name: 'Delete subject area' }));
    fireEvent.click(button('Remove subject area'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(screen.queryByRole('region', { name: 'Doomed' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'New deck' }));
    // The typed name survives the cancel; the dead area does not.
    expect((within(dialog()).getByLabelText('Name') as HTMLInputElement).value).toBe('Kept values');
    expect((within(dialog()).getByLabelText('Subject area') as HTMLSelectElement).value).toBe('');
    fireEvent.click(button('Create deck'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    // Guards: the dead id stored, which hid the deck from every section.
    expect(await storedArea('Kept values')).toBeNull();
    expand('No subject area');
    expect(deckNamesIn('No subject area')).toEqual(['Kept values']);
  });

  it('lists a deck whose area is unknown under "No subject area", where it can still be opened and deleted', async () => {
    await createDeck({ name: 'Orphan', description: '', subjectAreaId: 'no-such-area' });
    await renderPage();
    // Guards: "1 decks", a count without its singular.
    expect(screen.getByText('1 deck')).toBeTruthy();
    expand('No subject area');
    expect(deckNamesIn('No subject area')).toEqual(['Orphan']);
    // The edit dialog shows no area for it, and saving stores exactly that.
    fireEvent.click(within(card('Orphan')).getByRole('button', { name: 'Edit deck' }));
    expect((within(dialog()).getByLabelText('Subject area') as HTMLSelectElement).value).toBe('');
    fireEvent.click(button('Save'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(await storedArea('Orphan')).toBeNull();

    fireEvent.click(within(card('Orphan')).getByRole('button', { name: 'Delete deck' }));
    expect(within(dialog()).getByText(/The deck “Orphan” contains 0 study cards/)).toBeTruthy();
    fireEvent.click(button('Delete deck'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(await listDecks()).toEqual([]);
  });

  it('edits a deck: a refused cover keeps the dialog, Escape closes, the name is stored', async () => {
    await createDeck({ name: 'Old', description: '' });
    await renderPage();
    expand('No subject area');
    fireEvent.click(within(card('Old')).getByRole('button', { name: 'Edit deck' }));
    const gif = new File([new Uint8Array(10)], 'x.gif', { type: 'image/gif' });
    fireEvent.change(within(dialog()).getByTestId('deck-cover-input'), {
      target: { files: [gif] },
    });
    expect(within(dialog()).getByRole('alert').textContent).toBe(
      'Only PNG, JPEG and WebP are supported.',
    );
    const big = new File([new Uint8Array(10 * 1024 * 1024 + 1)], 'x.png', { type: 'image/png' });
    fireEvent.drop(within(dialog()).getByTestId('deck-cover-drop'), {
      dataTransfer: { files: [big], types: ['Files'] },
    });
    expect(within(dialog()).getByRole('alert').textContent).toBe(
      'The image must not exceed 10 MB.',
    );

    fireEvent.keyDown(within(dialog()).getByLabelText('Name'), { key: 'Escape' });
    expect(screen.queryByRole('dialog')).toBeNull();

    fireEvent.click(within(card('Old')).getByRole('button', { name: 'Edit deck' }));
    typeInto('Name', '   ');
    fireEvent.keyDown(within(dialog()).getByLabelText('Name'), { key: 'Enter', ctrlKey: true });
    expect(screen.getByRole('dialog')).toBeTruthy();
    typeInto('Name', 'New');
    fireEvent.keyDown(within(dialog()).getByLabelText('Name'), { key: 'Enter', ctrlKey: true });
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect((await listDecks()).map((d) => d.name)).toEqual(['New']);
    expect(deckNamesIn('No subject area')).toEqual(['New']);
  });

  it('deleting the only deck of an area takes the area with it', async () => {
    const area = await createSubjectArea('Single');
    await createDeck({ name: 'Only', description: '', subjectAreaId: area.id });
    await renderPage();
    expand('Single');
    fireEvent.click(within(card('Only')).getByRole('button', { name: 'Delete deck' }));
    fireEvent.click(button('Delete deck'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(screen.queryByRole('region', { name: 'Single' })).toBeNull();
    expect(await listSubjectAreas()).toEqual([]);
  });

  it('keeps the edit dialog open with the repository message when the deck is gone', async () => {
    const deck = await createDeck({ name: 'Vanishing', description: '' });
    await renderPage();
    expand('No subject area');
    fireEvent.click(within(card('Vanishing')).getByRole('button', { name: 'Edit deck' }));
    const db = await getDatabase();
    await db.execute('DELETE FROM decks WHERE id = ?', [deck.id]);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    typeInto('Name', 'Renamed');
    fireEvent.click(button('Save'));
    await waitFor(() =>
      expect(within(dialog()).getByRole('alert').textContent).toBe(
        'Das Deck wurde nicht gefunden.',
      ),
    );
    // The list keeps the old record until the next reload.
    expect(deckNamesIn('No subject area')).toEqual(['Vanishing']);
  });

  it('deletes an area with its contents only after the danger stage', async () => {
    const area = await createSubjectArea('Full');
    for (const name of ['A', 'B', 'C'])
      await createDeck({ name, description: '', subjectAreaId: area.id });
    await createDeck({ name: 'Outside', description: '' });
    await renderPage();
    fireEvent.click(within(section('Full')).getByRole('button', { name: 'Delete subject area' }));
    expect(within(dialog()).getByText('“Full” contains 3 decks and 0 cards.')).toBeTruthy();
    fireEvent.click(button('Delete with content'));
    expect((await listDecks()).length).toBe(4);
    fireEvent.click(button('Back'));
    fireEvent.click(button('Delete with content'));
    fireEvent.click(button('Delete permanently'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect((await listDecks()).map((d) => d.name)).toEqual(['Outside']);
    expect(await listSubjectAreas()).toEqual([]);
    expect(screen.queryByRole('region', { name: 'Full' })).toBeNull();
  });
});

describe('decks page drag and drop', () => {
  async function twoAreas() {
    const first = await createSubjectArea('First');
    const second = await createSubjectArea('Second');
    for (const name of ['One', 'Two', 'Three']) {
      await createDeck({ name, description: '', subjectAreaId: first.id });
    }
    await renderPage();
    expand('First');
    return { first, second };
  }

  it('reorders within an area and moves a deck onto a collapsed area, and both are stored', async () => {
    const { second } = await twoAreas();
    expect(deckNamesIn('First')).toEqual(['One', 'Two', 'Three']);
    // The first deck on the lower half of the second: slot 2, less its own place.
    drag(deckGrip('One'), card('Two'), 'lower');
    expect(deckNamesIn('First')).toEqual(['Two', 'One', 'Three']);
    // On its own card nothing changes.
    drag(deckGrip('Three'), card('Three'), 'upper');
    expect(deckNamesIn('First')).toEqual(['Two', 'One', 'Three']);

    drag(deckGrip('Three'), section('Second'), 'upper');
    expect(deckNamesIn('First')).toEqual(['Two', 'One']);
    await waitFor(async () => expect(await storedArea('Three')).toBe(second.id));
    const stored = (await listDecks()).filter((d) => d.subjectAreaId !== second.id);
    expect(stored.sort((a, b) => a.sortOrder - b.sortOrder).map((d) => d.name)).toEqual([
      'Two',
      'One',
    ]);
  });

  it('puts the order back and says so when a move cannot be saved', async () => {
    await twoAreas();
    const db = await getDatabase();
    await db.execute(
      "CREATE TEMP TRIGGER refuse_order BEFORE UPDATE OF sort_order ON decks BEGIN SELECT RAISE(ABORT, 'no'); END",
    );
    await db.execute(
      "CREATE TEMP TRIGGER refuse_area_order BEFORE UPDATE OF sort_order ON subject_areas BEGIN SELECT RAISE(ABORT, 'no'); END",
    );
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    try {
      await act(async () => drag(areaGrip('Second'), section('First'), 'upper'));
      await waitFor(() =>
        expect(screen.getByRole('alert').textContent).toBe(
          'The subject-area order could not be saved.',
        ),
      );
      const titles = screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'));
      expect(titles).toEqual(['First', 'Second', 'No subject area']);

      // The decks hook's text comes first in the banner.
      await act(async () => drag(deckGrip('Three'), card('One'), 'upper'));
      await waitFor(() =>
        expect(screen.getByRole('alert').textContent).toBe(
          'The deck assignment or order could not be saved.',
        ),
      );
      expect(deckNamesIn('First')).toEqual(['One', 'Two', 'Three']);
    } finally {
      await db.execute('DROP TRIGGER temp.refuse_order');
      await db.execute('DROP TRIGGER temp.refuse_area_order');
    }
  });

  // Guards against results that lag behind the field or keep an earlier query's decks when the
  // keys come faster than the list renders, and against cards that keep a stale place for drops.
  it('shows the last query after fast typing, and drops by the order shown once cleared', async () => {
    await twoAreas();
    const field = screen.getByPlaceholderText<HTMLInputElement>('Search deck or subject area...');
    const typeFast = (...values: string[]) =>
      act(() => {
        for (const value of values) fireEvent.change(field, { target: { value } });
      });
    const titles = () => screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'));
    const noResults = () => screen.queryByText('No matching decks or subject areas found.');

    typeFast('t', 'tw', 'two', 'two ', 't', 'th', 'thr');
    expect(field.value).toBe('thr');
    expect(titles()).toEqual(['First']);
    expect(deckNamesIn('First')).toEqual(['Three']);
    expect(noResults()).toBeNull();

    typeFast('thre', 'threx');
    expect(screen.queryAllByRole('region')).toEqual([]);
    expect(noResults()).not.toBeNull();

    typeFast('sec', 'seco');
    expect(titles()).toEqual(['Second']);
    expect(deckNamesIn('Second')).toEqual([]);
    expect(
      within(section('Second')).getByText(
        'Drag a deck here or assign a new deck to this subject area.',
      ),
    ).toBeTruthy();

    typeFast('s', 'th', 'thr');
    expect(deckNamesIn('First')).toEqual(['Three']);
    typeFast('th', '');
    expect(noResults()).toBeNull();
    expect(screen.queryByText('Drag and drop is disabled while searching.')).toBeNull();
    expect(titles()).toEqual(['First', 'Second', 'No subject area']);
    expect(deckNamesIn('First')).toEqual(['One', 'Two', 'Three']);
    expect(
      within(section('Second')).getByRole('button', { name: 'Second', expanded: false }),
    ).toBeTruthy();
    // Three was shown alone at the top while searching; dropped now, it goes by the full list.
    drag(deckGrip('One'), card('Three'), 'upper');
    expect(deckNamesIn('First')).toEqual(['Two', 'One', 'Three']);
    await waitFor(async () =>
      expect(
        (await listDecks()).sort((a, b) => a.sortOrder - b.sortOrder).map((d) => d.name),
      ).toEqual(['Two', 'One', 'Three']),
    );
  });

  it('reorders areas and turns drag and drop off while searching', async () => {
    await twoAreas();
    drag(areaGrip('Second'), section('First'), 'upper');
    const titles = () => screen.getAllByRole('region').map((r) => r.getAttribute('aria-label'));
    expect(titles()).toEqual(['Second', 'First', 'No subject area']);
    await waitFor(async () =>
      expect((await listSubjectAreas()).map((a) => a.name)).toEqual(['Second', 'First']),
    );

    fireEvent.change(screen.getByPlaceholderText('Search deck or subject area...'), {
      target: { value: ' TWO ' },
    });
    expect(screen.getByText('Drag and drop is disabled while searching.')).toBeTruthy();
    expect(deckNamesIn('First')).toEqual(['Two']);
    expect(deckGrip('Two').getAttribute('draggable')).toBe('false');
    drag(deckGrip('Two'), section('First'), 'upper');
    expect((await listDecks()).find((d) => d.name === 'Two')?.sortOrder).toBe(1);
    // Clearing the query brings back the collapsed state.
    fireEvent.change(screen.getByPlaceholderText('Search deck or subject area...'), {
      target: { value: '' },
    });
    expect(deckNamesIn('Second')).toEqual([]);
    expect(deckNamesIn('First')).toEqual(['One', 'Two', 'Three']);
  });
});

describe('decks page search', () => {
  // In the window React renders a key at once and a deferred render later; act would run both
  // together, so these keys go in as the web view sends them.
  const actEnvironment = globalThis as { IS_REACT_ACT_ENVIRONMENT?: boolean };
  let wasActEnvironment: boolean | undefined;
  beforeEach(() => {
    wasActEnvironment = actEnvironment.IS_REACT_ACT_ENVIRONMENT;
    actEnvironment.IS_REACT_ACT_ENVIRONMENT = false;
  });
  afterEach(() => {
    actEnvironment.IS_REACT_ACT_ENVIRONMENT = wasActEnvironment;
  });
  const press = (field: HTMLInputElement, value: string) => {
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value')!.set!.call(field, value);
    field.dispatchEvent(new Event('input', { bubbles: true }));
  };
  const results = () => screen.getByRole('region', { name: 'No subject area' }).parentElement!;

  // Guards against a field that waits for many cards to render, and against results that stay
  // behind on an earlier key when keys come faster than the cards render.
  it('paints the key before the many decks it opens, and ends on the last key typed', async () => {
    const names = Array.from({ length: 12 }, (_, i) => `Deck ${i}`);
    for (const name of names) await createDeck({ name, description: '', subjectAreaId: null });
    await renderPage();
    const field = screen.getByPlaceholderText<HTMLInputElement>('Search deck or subject area...');
    const shown = () => deckNamesIn('No subject area').sort();

    press(field, 'd');
    expect(field.value).toBe('d');
    expect(shown()).toEqual([]);
    expect(results().getAttribute('aria-busy')).toBe('true');
    // The search row already says that dragging is off.
    expect(screen.getByText('Drag and drop is disabled while searching.')).toBeTruthy();
    await waitFor(() => expect(shown()).toEqual([...names].sort()));
    expect(results().getAttribute('aria-busy')).toBeNull();

    // Narrowing shows with the key itself.
    press(field, 'deck 1');
    expect(shown()).toEqual(['Deck 1', 'Deck 10', 'Deck 11']);
    expect(results().getAttribute('aria-busy')).toBeNull();

    for (const value of ['deck 1x', 'deck 1', 'deck ', 'deck', 'deck 3']) press(field, value);
    expect(field.value).toBe('deck 3');
    await waitFor(() => expect(shown()).toEqual(['Deck 3']));
    expect(results().getAttribute('aria-busy')).toBeNull();
    expect(screen.queryByText('No matching decks or subject areas found.')).toBeNull();

    press(field, '');
    await waitFor(() =>
      expect(screen.queryByText('Drag and drop is disabled while searching.')).toBeNull(),
    );
    // The section was collapsed before the search and is again.
    expect(shown()).toEqual([]);
  });
});

describe('deck cover', () => {
  const png = (name: string) =>
    new File([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])], name, { type: 'image/png' });
  const pick = (file: File) =>
    fireEvent.change(within(dialog()).getByTestId('deck-cover-input'), {
      target: { files: [file] },
    });
  const save = async () => {
    fireEvent.click(button('Save'));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
  };

  it('refuses a text file named as a PNG by its bytes, taking no cover', async () => {
    await createDeck({ name: 'Faked', description: '' });
    await renderPage();
    expand('No subject area');
    fireEvent.click(within(card('Faked')).getByRole('button', { name: 'Edit deck' }));
    pick(new File(['not an image'], 'fake.png', { type: 'image/png' }));
    expect((await within(dialog()).findByRole('alert')).textContent).toBe(
      'Only PNG, JPEG and WebP are supported.',
    );
    expect(within(dialog()).queryByRole('img', { name: 'New cover' })).toBeNull();
  });

  it('stores a picked cover, and a new pick followed by removal removes the stored one', async () => {
    await createDeck({ name: 'Covered', description: '' });
    await renderPage();
    expand('No subject area');
    fireEvent.click(within(card('Covered')).getByRole('button', { name: 'Edit deck' }));
    pick(png('first.png'));
    expect(await within(dialog()).findByRole('img', { name: 'New cover' })).toBeTruthy();
    await save();
    const [stored] = await listDecks();
    expect([stored.coverMimeType, stored.coverOriginalName]).toEqual(['image/png', 'first.png']);

    fireEvent.click(within(card('Covered')).getByRole('button', { name: 'Edit deck' }));
    pick(png('second.png'));
    await within(dialog()).findByRole('img', { name: 'New cover' });
    fireEvent.click(button('Cover entfernen'));
    // Guards: the removal only dropping the new pick and keeping the stored cover.
    expect(within(dialog()).queryByRole('button', { name: 'Cover entfernen' })).toBeNull();
    await save();
    expect((await listDecks())[0].coverPath).toBeNull();
  });
});
