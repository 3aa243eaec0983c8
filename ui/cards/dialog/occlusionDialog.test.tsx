// An image-occlusion note written through the dialog and the real backend: masks drawn on the
// picked image become one card each; a replaced image is swapped on disk only after the save.
import { act, configure, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import {
  cardsOfNote,
  makeDeck,
  mediaFileExists,
  mediaFiles,
  pngFile,
  rows,
  run,
} from '../testSupport';
import { notesOfDeck, renderWired, stubObjectUrls, submitButton } from './testHarness';

configure({ asyncUtilTimeout: 10_000 });

const CREATE = 'Erstellen und weiter';
const SAVE_CHANGES = 'Änderungen speichern';

beforeAll(async () => {
  await getDatabase();
});

beforeEach(() => {
  stubObjectUrls();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  // The canvas shows 200 × 100 pixels on screen.
  vi.spyOn(HTMLElement.prototype, 'getBoundingClientRect').mockReturnValue({
    left: 0,
    top: 0,
    right: 200,
    bottom: 100,
    width: 200,
    height: 100,
    x: 0,
    y: 0,
    toJSON: () => ({}),
  });
});

afterEach(() => {
  vi.restoreAllMocks();
});

function chooseType(label: string) {
  fireEvent.change(screen.getByRole('combobox'), {
    target: { value: screen.getByRole('option', { name: label }).getAttribute('value') },
  });
}

/**
 * Picks a file and waits until the editor has taken it (its bytes are read first): the image
 * shows, and the masks drawn on an earlier one are gone.
 */
async function pickImage(file: File) {
  fireEvent.change(screen.getByTestId('occlusion-file-input'), { target: { files: [file] } });
  await waitFor(() => {
    expect(screen.getByTestId('occlusion-canvas').querySelector('img')).not.toBeNull();
    expect(screen.queryAllByTestId('occlusion-mask')).toHaveLength(0);
  });
}

function draw(from: [number, number], to: [number, number]) {
  const canvas = screen.getByTestId('occlusion-canvas');
  fireEvent.pointerDown(canvas, { clientX: from[0], clientY: from[1], button: 0, pointerId: 1 });
  fireEvent.pointerMove(canvas, { clientX: to[0], clientY: to[1], pointerId: 1 });
  fireEvent.pointerUp(canvas, { clientX: to[0], clientY: to[1], pointerId: 1 });
}

async function submitAndWait(button: string) {
  fireEvent.click(screen.getByRole('button', { name: button }));
  await waitFor(() =>
    expect(screen.queryByRole('button', { name: 'Wird gespeichert …' })).toBeNull(),
  );
}

async function imageRows(noteId: string) {
  return rows<{ id: string; relative_path: string; original_name: string }>(
    'SELECT id, relative_path, original_name FROM note_media WHERE note_id = ?',
    [noteId],
  );
}

describe('image occlusion in the card editor dialog', { timeout: 30_000 }, () => {
  it('two masks drawn on a picked image make two cards; replacing the image swaps the file', async () => {
    const deckId = await makeDeck('Anatomie');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    chooseType('Bild verdecken');
    expect(screen.getByText('Bild auswählen')).toBeTruthy();
    expect(submitButton().disabled).toBe(true);

    await pickImage(pngFile('herz.png'));
    draw([20, 10], [60, 40]);
    draw([180, 90], [120, 50]);
    fireEvent.change(screen.getAllByPlaceholderText('Beschriftung')[0], {
      target: { value: 'Rechte Kammer' },
    });
    expect(screen.getByTestId('occlusion-status').textContent).toBe('2 Lernkarten werden erzeugt.');

    // The preview asks for each mask in turn.
    fireEvent.click(screen.getByRole('button', { name: 'Vorschau' }));
    expect(screen.getByText('Verdeckung 1 von 2')).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: '2' }));
    fireEvent.click(screen.getByRole('button', { name: 'Antwort anzeigen' }));
    expect(screen.getByTestId('occlusion-answer').textContent).toContain('Rechte Kammer');
    fireEvent.click(screen.getByRole('button', { name: 'Bearbeiten' }));

    const filesBefore = mediaFiles();
    await submitAndWait(CREATE);
    expect(screen.queryByRole('alert')).toBeNull();
    const [note] = await notesOfDeck(deckId);
    expect(note.type).toBe('image-occlusion');
    const content = JSON.parse(note.content_json);
    expect(content.masks.map((mask: { label: string }) => mask.label)).toEqual([
      'Bereich 1',
      'Rechte Kammer',
    ]);
    const [image] = await imageRows(note.id);
    expect(content.imageAssetId).toBe(image.id);
    expect(mediaFiles()).toEqual([...filesBefore, image.relative_path].sort());

    const cards = await cardsOfNote(note.id);
    expect(cards.map((card) => card.template_key).sort()).toEqual(
      content.masks.map((mask: { id: string }) => `mask:${mask.id}`).sort(),
    );
    expect(cards.map((card) => card.back).sort()).toEqual(['Bereich 1', 'Rechte Kammer']);
    // Create and continue: a fresh occlusion draft without image.
    expect(screen.getByText('Bild auswählen')).toBeTruthy();

    // Editing shows the stored image with its masks; a new image starts without masks.
    await waitFor(() => expect(wired.deck.cards).toHaveLength(2));
    act(() => wired.controller.openEdit(wired.deck.cards[0]));
    await waitFor(() => expect(screen.getAllByTestId('occlusion-mask')).toHaveLength(2));
    await pickImage(pngFile('herz-neu.png'));
    expect(screen.queryAllByTestId('occlusion-mask')).toHaveLength(0);
    expect(submitButton().disabled).toBe(true);
    draw([0, 0], [100, 100]);
    await submitAndWait(SAVE_CHANGES);
    expect(screen.queryByRole('alert')).toBeNull();

    const [replacement] = await imageRows(note.id);
    expect(replacement.original_name).toBe('herz-neu.png');
    expect(mediaFileExists(image.relative_path)).toBe(false);
    expect(mediaFileExists(replacement.relative_path)).toBe(true);
    expect((await cardsOfNote(note.id)).map((card) => card.back)).toEqual(['Bereich 1']);
  });

  it('a failed save with a new image leaves no new file and the stored image in use', async () => {
    const deckId = await makeDeck('Karten');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    chooseType('Bild verdecken');
    await pickImage(pngFile('karte.png'));
    draw([0, 0], [50, 50]);
    await submitAndWait(CREATE);
    const [note] = await notesOfDeck(deckId);
    const [image] = await imageRows(note.id);

    await waitFor(() => expect(wired.deck.cards).toHaveLength(1));
    act(() => wired.controller.openEdit(wired.deck.cards[0]));
    await waitFor(() => expect(screen.getAllByTestId('occlusion-mask')).toHaveLength(1));
    await pickImage(pngFile('karte-neu.png'));
    draw([100, 0], [150, 50]);

    const filesBefore = mediaFiles();
    await run(
      `CREATE TRIGGER refuse_occlusion_image BEFORE INSERT ON note_media
       WHEN NEW.original_name = 'karte-neu.png' BEGIN SELECT RAISE(ABORT, 'voll'); END`,
    );
    try {
      await submitAndWait(SAVE_CHANGES);
    } finally {
      await run('DROP TRIGGER refuse_occlusion_image');
    }
    expect(screen.getByRole('alert')).toBeTruthy();
    expect(mediaFiles()).toEqual(filesBefore);
    expect(await imageRows(note.id)).toEqual([image]);
    expect(mediaFileExists(image.relative_path)).toBe(true);
    expect(JSON.parse((await notesOfDeck(deckId))[0].content_json).imageAssetId).toBe(image.id);
  });
});
