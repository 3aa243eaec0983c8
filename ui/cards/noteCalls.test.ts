import { beforeAll, describe, expect, it } from 'vitest';
import { getDatabase } from '@/data/database';
import { CLOZE_NEEDS_DELETION } from './cloze';
import { MULTIPLE_CHOICE_INCOMPLETE } from './multipleChoice';
import {
  createBasicCard,
  createClozeNote,
  createImageOcclusionNote,
  createMultipleChoiceNote,
  createReverseNote,
  createTypedRecallNote,
  OCCLUSION_NEEDS_IMAGE,
  updateBasicCard,
  updateClozeNote,
  updateImageOcclusionNote,
  updateMultipleChoiceNote,
  updateReverseNote,
  updateTypedRecallNote,
} from './noteCalls';
import { OCCLUSION_NEEDS_MASK } from './imageOcclusion';
import {
  cardsOfNote,
  count,
  makeDeck,
  mediaFileExists,
  mediaFiles,
  noteRow,
  pngFile,
  rows,
  run,
} from './testSupport';

const ISO_MS = /^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$/;

let deckId: string;

beforeAll(async () => {
  await getDatabase();
  deckId = await makeDeck('Notes');
});

const mask = (id: string, label: string) => ({
  id,
  x: 0.1,
  y: 0.1,
  width: 0.2,
  height: 0.2,
  label,
});

describe('single-card notes', () => {
  it('stores a basic card with trimmed texts in the card and in its content', async () => {
    const record = await createBasicCard(deckId, '  Front  ', '\tBack\n');
    expect(record).toEqual({
      id: expect.stringMatching(UUID),
      noteId: expect.stringMatching(UUID),
      deckId,
      front: 'Front',
      back: 'Back',
      createdAt: expect.stringMatching(ISO_MS),
    });
    expect(await noteRow(record.noteId)).toMatchObject({
      type: 'basic',
      content_json: '{"front":"Front","back":"Back"}',
    });
    await updateBasicCard(record.id, ' New ', ' Answer ');
    expect(await cardsOfNote(record.noteId)).toEqual([
      expect.objectContaining({
        id: record.id,
        front: 'New',
        back: 'Answer',
        template_key: 'basic',
      }),
    ]);
    expect((await noteRow(record.noteId))?.content_json).toBe('{"front":"New","back":"Answer"}');
  });

  it('stores each distinct trimmed accepted answer once, in order of first appearance', async () => {
    const record = await createTypedRecallNote(deckId, {
      prompt: ' Capital? ',
      expectedAnswer: ' Paris ',
      acceptedAnswers: [' paris', 'Paname', 'paris ', '  '],
      caseSensitive: true,
    });
    expect([record.front, record.back]).toEqual(['Capital?', 'Paris']);
    expect(JSON.parse((await noteRow(record.noteId))?.content_json ?? '')).toEqual({
      prompt: 'Capital?',
      expectedAnswer: 'Paris',
      acceptedAnswers: ['paris', 'Paname'],
      caseSensitive: true,
    });
    await updateTypedRecallNote(record.id, {
      prompt: 'Capital of France?',
      expectedAnswer: 'Paris',
      acceptedAnswers: [],
      caseSensitive: false,
    });
    const [card] = await cardsOfNote(record.noteId);
    expect(card).toMatchObject({ front: 'Capital of France?', template_key: 'typed-recall' });
  });

  it('refuses incomplete multiple choice before any command and stores nothing', async () => {
    const before = await count('card_notes');
    await expect(createMultipleChoiceNote(deckId, { prompt: 'Q', options: [] })).rejects.toThrow(
      MULTIPLE_CHOICE_INCOMPLETE,
    );
    expect(await count('card_notes')).toBe(before);
  });

  it('stores multiple choice with the correct texts joined as back', async () => {
    const { record, content } = await createMultipleChoiceNote(deckId, {
      prompt: ' Primes? ',
      options: [
        { id: 'a', text: ' 2 ', correct: true },
        { id: 'b', text: '4', correct: false },
        { id: 'c', text: '3', correct: true },
      ],
      allowMultiple: true,
    });
    expect([record.front, record.back]).toEqual(['Primes?', '2 | 3']);
    expect((await noteRow(record.noteId))?.content_json).toBe(JSON.stringify(content));
    await updateMultipleChoiceNote(record.id, {
      ...content,
      allowMultiple: false,
      options: content.options.slice(0, 2),
    });
    expect((await cardsOfNote(record.noteId))[0]?.back).toBe('2');
  });

  it('gives every card without a note a note of its own on update', async () => {
    const ids = ['loose-1', 'loose-2'];
    for (const id of ids) {
      await run(
        `INSERT INTO cards (id, deck_id, front, back, created_at)
         VALUES (?, ?, 'f', 'b', '2024-01-01T00:00:00.000Z')`,
        [id, deckId],
      );
      await updateBasicCard(id, 'f', 'b');
    }
    const notes = await rows<{ note_id: string }>(
      'SELECT note_id FROM cards WHERE id IN (?, ?)',
      ids,
    );
    // Guards: one fallback note id drawn once and reused, which the second update would collide on.
    expect(notes.map((n) => n.note_id)).toEqual([
      expect.stringMatching(UUID),
      expect.stringMatching(UUID),
    ]);
    expect(notes[0]?.note_id).not.toBe(notes[1]?.note_id);
  });
});

describe('cloze and reverse notes', () => {
  it('creates one card per number and keeps, adds and deletes cards on update', async () => {
    const { records, content } = await createClozeNote(deckId, ' {{c2::b}} then {{c1::a}} ');
    expect(content).toEqual({ text: '{{c2::b}} then {{c1::a}}' });
    expect(records.map((r) => [r.templateKey, r.front, r.back])).toEqual([
      ['cloze:c2', '`[…]` then a', 'b then a'],
      ['cloze:c1', 'b then `[…]`', 'b then a'],
    ]);
    const noteId = records[0]!.noteId;
    const firstCard = records.find((r) => r.templateKey === 'cloze:c1')!;

    await updateClozeNote(firstCard.id, '{{c1::A}} and {{c3::C}}');
    const cards = await cardsOfNote(noteId);
    expect(cards.map((c) => [c.template_key, c.back])).toEqual([
      ['cloze:c1', 'A and C'],
      ['cloze:c3', 'A and C'],
    ]);
    expect(cards[0]?.id).toBe(firstCard.id);
    expect(cards[1]?.id).not.toBe(records[0]?.id);
  });

  it('refuses an update whose only deletion is blank and leaves the note as it was', async () => {
    const { records } = await createClozeNote(deckId, '{{c1::x}}');
    const noteId = records[0]!.noteId;
    const before = await noteRow(noteId);
    await expect(updateClozeNote(records[0]!.id, '{{c1::  }}')).rejects.toThrow(
      CLOZE_NEEDS_DELETION,
    );
    expect(await noteRow(noteId)).toEqual(before);
    expect(await cardsOfNote(noteId)).toHaveLength(1);
  });

  it('writes both directions and passes the backend text on unchanged', async () => {
    const { records, content } = await createReverseNote(deckId, ' Hund ', ' dog ');
    expect(content).toEqual({ sideA: 'Hund', sideB: 'dog' });
    expect(records.map((r) => [r.templateKey, r.front, r.back])).toEqual([
      ['reverse:a-to-b', 'Hund', 'dog'],
      ['reverse:b-to-a', 'dog', 'Hund'],
    ]);
    await updateReverseNote(records[1]!.id, 'Katze', 'cat');
    expect((await cardsOfNote(records[0]!.noteId)).map((c) => c.front)).toEqual(['Katze', 'cat']);

    const cloze = await createClozeNote(deckId, '{{c1::x}}');
    // A rejected command answers its German text as a plain string, not an error object.
    await expect(updateReverseNote(cloze.records[0]!.id, 'a', 'b')).rejects.toBe(
      'Der Lerninhalt ist nicht vom Typ Beidseitig.',
    );
    await expect(createReverseNote('no-such-deck', 'a', 'b')).rejects.toMatch(
      /^Beidseitig konnte nicht gespeichert werden: /,
    );
  });
});

describe('image-occlusion notes', () => {
  const content = JSON.stringify({
    masks: [mask('m1', 'One'), mask('m2', 'Two')],
    mode: 'hide-all',
    prompt: '',
  });

  async function created() {
    const result = await createImageOcclusionNote(deckId, content, pngFile('source.png'));
    const noteId = result.records[0]!.noteId;
    const [media] = await rows<{
      id: string;
      relative_path: string;
      role: string;
      original_name: string;
      sort_order: number;
    }>(
      'SELECT id, relative_path, role, original_name, sort_order FROM note_media WHERE note_id = ?',
      [noteId],
    );
    return { ...result, noteId, media: media! };
  }

  it('stores the image, its row and one card per mask, the content naming the row', async () => {
    const { records, content: stored, noteId, media } = await created();
    expect(records.map((r) => [r.templateKey, r.front, r.back])).toEqual([
      ['mask:m1', 'Image occlusion 1', 'One'],
      ['mask:m2', 'Image occlusion 2', 'Two'],
    ]);
    expect(media).toMatchObject({
      role: 'image-occlusion-source',
      original_name: 'source.png',
      sort_order: 0,
    });
    expect(media.relative_path).toMatch(/^media\/[0-9a-f-]{36}\.png$/);
    expect(mediaFileExists(media.relative_path)).toBe(true);
    expect(stored.imageAssetId).toBe(media.id);
    expect(JSON.parse((await noteRow(noteId))!.content_json)).toEqual(stored);
  });

  it.each([
    {
      name: 'no image',
      deck: () => deckId,
      json: content,
      file: null,
      error: OCCLUSION_NEEDS_IMAGE,
    },
    {
      name: 'no mask',
      deck: () => deckId,
      json: '{}',
      file: pngFile(),
      error: OCCLUSION_NEEDS_MASK,
    },
    {
      name: 'a failing command',
      deck: () => 'no-such-deck',
      json: content,
      file: pngFile(),
      error: /^Bildverdeckung konnte nicht gespeichert werden: /,
    },
  ])('leaves no file and no note behind on $name', async ({ deck, json, file, error }) => {
    const files = mediaFiles();
    const notes = await count('card_notes');
    const attempt = createImageOcclusionNote(deck(), json, file);
    if (typeof error === 'string') await expect(attempt).rejects.toThrow(error);
    else await expect(attempt).rejects.toMatch(error);
    expect(mediaFiles()).toEqual(files);
    expect(await count('card_notes')).toBe(notes);
  });

  it('keeps the image on an update without a new one', async () => {
    const { records, content: stored, noteId, media } = await created();
    const edited = JSON.stringify({ ...stored, masks: [mask('m1', 'Eins')] });
    await updateImageOcclusionNote(records[0]!.id, edited, null);
    expect(mediaFileExists(media.relative_path)).toBe(true);
    expect((await cardsOfNote(noteId)).map((c) => [c.template_key, c.back])).toEqual([
      ['mask:m1', 'Eins'],
    ]);
    await expect(
      updateImageOcclusionNote(records[0]!.id, JSON.stringify({ masks: [mask('m1', 'x')] }), null),
    ).rejects.toThrow(OCCLUSION_NEEDS_IMAGE);
  });

  it('replaces the image and removes the old file only after the update succeeded', async () => {
    const { records, content: stored, noteId, media } = await created();
    const files = mediaFiles();
    await updateImageOcclusionNote(records[0]!.id, JSON.stringify(stored), pngFile('new.png'));
    const [replacement] = await rows<{ id: string; relative_path: string }>(
      'SELECT id, relative_path FROM note_media WHERE note_id = ?',
      [noteId],
    );
    expect(mediaFileExists(media.relative_path)).toBe(false);
    expect(mediaFileExists(replacement!.relative_path)).toBe(true);
    expect(JSON.parse((await noteRow(noteId))!.content_json).imageAssetId).toBe(replacement!.id);
    expect(mediaFiles()).toHaveLength(files.length);

    // A failing update removes its new file and leaves the current image in use.
    const before = mediaFiles();
    await expect(
      updateImageOcclusionNote('no-such-card', JSON.stringify(stored), pngFile('other.png')),
    ).rejects.toBe('Karte wurde nicht gefunden.');
    await expect(
      updateImageOcclusionNote(records[0]!.id, JSON.stringify({ ...stored, masks: [] }), pngFile()),
    ).rejects.toThrow(OCCLUSION_NEEDS_MASK);
    expect(mediaFiles()).toEqual(before);
  });
});
