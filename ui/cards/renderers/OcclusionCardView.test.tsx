// The occlusion study view against the real backend: the note's stored image is read through its
// row; a missing row or file shows the missing-image box.
import { render, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { removeMediaFile } from '@/data/imageFiles';
import { I18nProvider } from '@/i18n/I18nProvider';
import { loadDeckCards, type NoteCard } from '../cardRepository';
import { createImageOcclusionNote } from '../noteCalls';
import { loadNoteMedia } from '../occlusion/noteMedia';
import { makeDeck, pngFile } from '../testSupport';
import { OcclusionCardView } from './OcclusionCardView';

const box = (id: string, x: number, label: string) => ({
  id,
  x,
  y: 0.1,
  width: 0.2,
  height: 0.2,
  label,
});

let made: Blob[] = [];

beforeAll(async () => {
  await getDatabase();
});

beforeEach(() => {
  made = [];
  URL.createObjectURL = (blob: Blob | MediaSource) => {
    made.push(blob as Blob);
    return `blob:test-${made.length}`;
  };
  URL.revokeObjectURL = () => undefined;
});

afterEach(() => {
  vi.restoreAllMocks();
});

async function occlusionCards(mode: 'hide-one' | 'hide-all'): Promise<NoteCard[]> {
  const deckId = await makeDeck(`Bilder ${mode}`);
  const content = JSON.stringify({
    masks: [box('m1', 0, 'Eins'), box('m2', 0.4, 'Zwei'), box('m3', 0.7, 'Drei')],
    mode,
    prompt: 'Was ist **verdeckt**?',
  });
  await createImageOcclusionNote(deckId, content, pngFile('bild.png'));
  const cards = await loadDeckCards(deckId);
  return cards.sort((a, b) => a.templateKey.localeCompare(b.templateKey));
}

function show(card: NoteCard, revealed: boolean) {
  return render(
    <I18nProvider language="de">
      <OcclusionCardView card={card} revealed={revealed} />
    </I18nProvider>,
  );
}

const looks = () =>
  screen.getAllByTestId('occlusion-box').map((item) => `${item.textContent}:${item.dataset.look}`);

describe('occlusion study view', () => {
  it('reads the stored image and covers by the card mask, its mode and the state', async () => {
    const [, second] = await occlusionCards('hide-one');
    const view = show(second, false);
    expect(screen.getByTestId('occlusion-loading')).toBeTruthy();
    await waitFor(() => expect(screen.getByTestId('occlusion-image')).toBeTruthy());
    expect(made.at(-1)?.type).toBe('image/png');
    expect(made.at(-1)?.size).toBe(pngFile().size);
    expect(screen.getByText('verdeckt').tagName).toBe('STRONG');
    expect(looks()).toEqual(['2:covered-active']);

    view.rerender(
      <I18nProvider language="de">
        <OcclusionCardView card={second} revealed />
      </I18nProvider>,
    );
    expect(looks()).toEqual(['1:covered', '2:active', '3:covered']);
    // The label is the side panel's to show.
    expect(screen.queryByText('Zwei')).toBeNull();
  });

  it('in mode "hide-all" the question covers every mask', async () => {
    const [first] = await occlusionCards('hide-all');
    show(first, false);
    await waitFor(() => expect(screen.getByTestId('occlusion-image')).toBeTruthy());
    expect(looks()).toEqual(['1:covered-active', '2:covered', '3:covered']);
  });

  it.each([
    ['the image row is missing', 'row'],
    ['the image file is missing', 'file'],
    ['the content names no image', 'none'],
  ])('%s: the missing-image box instead of the image', async (_, broken) => {
    const errors = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const [card] = await occlusionCards('hide-one');
    const content = card.noteContent as { imageAssetId: string };
    let shown = card;
    if (broken === 'row') {
      shown = { ...card, noteContent: { ...content, imageAssetId: 'gibt-es-nicht' } };
    } else if (broken === 'file') {
      const media = await loadNoteMedia(content.imageAssetId);
      await removeMediaFile(media!.relativePath);
    } else {
      shown = { ...card, noteContent: { ...content, imageAssetId: '' } };
    }
    show(shown, false);
    await waitFor(() =>
      expect(screen.getByText('Das Bild konnte nicht geladen werden.')).toBeTruthy(),
    );
    expect(screen.queryByTestId('occlusion-image')).toBeNull();
    if (broken === 'none') {
      expect(errors).not.toHaveBeenCalled();
    } else {
      expect(errors).toHaveBeenCalledWith(
        '[KORVAN Dedod] Image-Occlusion-Bild konnte nicht geladen werden:',
        expect.anything(),
      );
    }
    if (broken === 'row')
      expect(String(errors.mock.calls[0][1])).toContain('Image asset not found.');
  });

  it('loadNoteMedia: the row by id; an empty or unknown id gives null', async () => {
    const [card] = await occlusionCards('hide-one');
    const id = (card.noteContent as { imageAssetId: string }).imageAssetId;
    expect(await loadNoteMedia(id)).toMatchObject({
      id,
      noteId: card.noteId,
      role: 'image-occlusion-source',
      mimeType: 'image/png',
      originalName: 'bild.png',
      sortOrder: 0,
    });
    expect(await loadNoteMedia('')).toBeNull();
    expect(await loadNoteMedia('unbekannt')).toBeNull();
  });
});
