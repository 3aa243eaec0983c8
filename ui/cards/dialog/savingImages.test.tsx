// Images are checked before the note is written, and a note and its images are written as one:
// a failure leaves neither, and the save repeated writes each once.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { makeDeck, mediaFiles, pngFile, run } from '../testSupport';
import { draftFromTexts } from '../editing/editorDraft';
import { mediaOfDeck, notesOfDeck, pick, renderWired, stubObjectUrls, type } from './testHarness';

const QUESTION = 'Was möchtest du dir merken?';
const ANSWER = 'Die Antwort auf deine Frage';
const TOO_LARGE = 'Das Bild darf maximal 10 MB groß sein.';
const WRONG_TYPE = 'Nur PNG, JPEG und WebP werden unterstützt.';

function oversized(name = 'gross.png'): File {
  return new File([new Uint8Array(10 * 1024 * 1024 + 1)], name, { type: 'image/png' });
}

beforeAll(async () => {
  await getDatabase();
});

beforeEach(() => {
  stubObjectUrls();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function submit(name: string) {
  fireEvent.click(screen.getByRole('button', { name }));
  await waitFor(() =>
    expect(screen.queryByRole('button', { name: 'Wird gespeichert …' })).toBeNull(),
  );
}

/** Makes storing the image named `name` fail at its database row, for cards of the deck. */
async function refuseImage(deckId: string, name: string) {
  await run(
    `CREATE TRIGGER refuse_image BEFORE INSERT ON card_media
     WHEN NEW.original_name = '${name}'
       AND (SELECT deck_id FROM cards WHERE id = NEW.card_id) = '${deckId}'
     BEGIN SELECT RAISE(ABORT, 'voll'); END`,
  );
  return () => run('DROP TRIGGER refuse_image');
}

describe('images of a save', () => {
  it('a too-large image is refused before the note is written; the retry without it saves once', async () => {
    const deckId = await makeDeck('Zu groß');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    pick(0, pngFile('klein.png'));
    pick(1, oversized());
    const filesBefore = mediaFiles();

    await submit('Erstellen und weiter');
    expect(screen.getByRole('alert').textContent).toBe(TOO_LARGE);
    expect(await notesOfDeck(deckId)).toEqual([]);
    // Not even the valid image of the other side was stored.
    expect(mediaFiles()).toEqual(filesBefore);

    // The draft kept both pictures; the user drops the large one and saves again.
    fireEvent.click(screen.getByRole('button', { name: 'gross.png' }));
    await submit('Erstellen und weiter');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(await notesOfDeck(deckId)).toHaveLength(1);
    expect((await mediaOfDeck(deckId)).map((m) => m.original_name)).toEqual(['klein.png']);
    expect(wired.created).toHaveLength(1);
  });

  it('an image of another type, or no image at all, is refused before anything is written', async () => {
    const deckId = await makeDeck('Falscher Typ');
    const wired = await renderWired(deckId);
    const gif = new File([new Uint8Array([1])], 'bild.gif', { type: 'image/gif' });
    await expect(
      wired.controller.saveEditor({
        ...draftFromTexts('image-occlusion', { front: '{}', back: '{}' }),
        frontFiles: [gif],
        backFiles: [],
        removedMedia: [],
      }),
    ).rejects.toThrow(WRONG_TYPE);
    await expect(
      wired.controller.saveEditor({
        ...draftFromTexts('basic', { front: 'F', back: 'A' }),
        frontFiles: [],
        backFiles: [pngFile(), gif],
        removedMedia: [],
      }),
    ).rejects.toThrow(WRONG_TYPE);
    // A text file that only claims to be a PNG: refused by its bytes, as an occlusion image
    // (once stored and shown as a broken strip) and as a card image alike.
    const fake = new File(['kein Bild'], 'fake.png', { type: 'image/png' });
    const filesBefore = mediaFiles();
    await expect(
      wired.controller.saveEditor({
        ...draftFromTexts('image-occlusion', { front: '{}', back: '{}' }),
        frontFiles: [fake],
        backFiles: [],
        removedMedia: [],
      }),
    ).rejects.toThrow(WRONG_TYPE);
    await expect(
      wired.controller.saveEditor({
        ...draftFromTexts('basic', { front: 'F', back: 'A' }),
        frontFiles: [pngFile()],
        backFiles: [fake],
        removedMedia: [],
      }),
    ).rejects.toThrow(WRONG_TYPE);
    expect(await notesOfDeck(deckId)).toEqual([]);
    expect(mediaFiles()).toEqual(filesBefore);
  });

  it('a new note whose second image failed is not written at all; the retry saves it whole', async () => {
    const deckId = await makeDeck('Halb gespeichert');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, 'Frage');
    type(ANSWER, 'Antwort');
    pick(0, pngFile('eins.png'));
    pick(1, pngFile('zwei.png'), pngFile('drei.png'));
    const filesBefore = mediaFiles();

    const allow = await refuseImage(deckId, 'zwei.png');
    try {
      await submit('Erstellen und weiter');
    } finally {
      await allow();
    }
    // The database's text is no sentence of ours: the general one shows.
    expect(screen.getByRole('alert').textContent).toBe('Karte konnte nicht gespeichert werden.');
    // Note and images are one: neither was written, and the files written for it are gone.
    expect(await notesOfDeck(deckId)).toEqual([]);
    expect(await mediaOfDeck(deckId)).toEqual([]);
    expect(mediaFiles()).toEqual(filesBefore);
    expect(wired.created).toEqual([]);

    // The draft kept everything; a change made before the retry is saved with it.
    type(ANSWER, 'Antwort, verbessert');
    await submit('Erstellen und weiter');
    expect(screen.queryByRole('alert')).toBeNull();
    const notes = await notesOfDeck(deckId);
    expect(notes).toHaveLength(1);
    expect(JSON.parse(notes[0].content_json)).toEqual({
      front: 'Frage',
      back: 'Antwort, verbessert',
    });
    expect((await mediaOfDeck(deckId)).map((m) => [m.side, m.original_name, m.sort_order])).toEqual(
      [
        ['front', 'eins.png', 0],
        ['back', 'zwei.png', 0],
        ['back', 'drei.png', 1],
      ],
    );
    expect(mediaFiles()).toHaveLength(filesBefore.length + 3);
    await waitFor(() => expect(wired.deck.cards).toHaveLength(1));
    expect(wired.created).toEqual([wired.deck.cards[0].id]);
  });

  it('an edit whose image failed changes nothing; the retry removes and adds each image once', async () => {
    const deckId = await makeDeck('Edit halb');
    const wired = await renderWired(deckId);
    act(() => wired.controller.openCreate());
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    pick(0, pngFile('alt.png'));
    await submit('Erstellen und weiter');
    act(() => wired.controller.closeEditor());
    await waitFor(() => expect(wired.deck.cards[0]?.frontMedia).toHaveLength(1));

    act(() => wired.controller.openEdit(wired.deck.cards[0]));
    fireEvent.click(screen.getByRole('button', { name: 'alt.png' }));
    pick(0, pngFile('neu1.png'), pngFile('neu2.png'));
    const allow = await refuseImage(deckId, 'neu2.png');
    try {
      await submit('Änderungen speichern');
    } finally {
      await allow();
    }
    expect(screen.getByRole('dialog')).toBeTruthy();
    expect((await mediaOfDeck(deckId)).map((m) => m.original_name)).toEqual(['alt.png']);

    await submit('Änderungen speichern');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect((await mediaOfDeck(deckId)).map((m) => [m.original_name, m.sort_order])).toEqual([
      ['neu1.png', 1],
      ['neu2.png', 2],
    ]);
  });
});
