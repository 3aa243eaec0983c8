import { existsSync, readdirSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it, vi } from 'vitest';
import { getDatabase } from '@/data/database';
import { CONTENT_CHANGED } from '@/data/windowEvents';
import { testFolders } from '@/test/testing';
import type { Deck, SubjectArea } from './model';
import { reorderDecks, reorderSubjectAreas } from './ordering';
import {
  createDeck,
  createSubjectArea,
  deleteDeck,
  deleteSubjectArea,
  getDeck,
  getDeckCoverPath,
  listDecks,
  listSubjectAreas,
  removeDeckCover,
  renameSubjectArea,
  saveDeckOrder,
  saveSubjectAreaOrder,
  setDeckCover,
  updateDeck,
} from './repository';

function deck(id: string, subjectAreaId: string | null, sortOrder: number, minute = 0): Deck {
  return {
    id,
    name: id,
    description: '',
    cardCount: 0,
    createdAt: `2024-01-01T00:${String(minute).padStart(2, '0')}:00.000Z`,
    subjectAreaId,
    sortOrder,
    coverPath: null,
    coverMimeType: null,
    coverOriginalName: null,
  };
}

function area(id: string, sortOrder: number, minute = 0): SubjectArea {
  return {
    id,
    name: id,
    sortOrder,
    createdAt: `2024-01-01T00:${String(minute).padStart(2, '0')}:00.000Z`,
  };
}

/** id → "area:order", in the answer's order. */
const placement = (decks: readonly Deck[]) =>
  decks.map((d) => `${d.id}@${d.subjectAreaId ?? '-'}:${d.sortOrder}`);

// Area x holds a, b, c (0, 1, 2); the ungrouped decks u (0) and v (5, a gap); area y is empty.
const DECKS = [
  deck('a', 'x', 0),
  deck('b', 'x', 1),
  deck('c', 'x', 2),
  deck('u', null, 0),
  deck('v', null, 5),
];

describe('ordering', () => {
  it.each([
    {
      move: 'a within its area to drop index 2 (after b)',
      args: ['a', 'x', 2] as const,
      expected: ['a@x:1', 'b@x:0', 'c@x:2', 'u@-:0', 'v@-:1'],
      fault: 'the index not corrected for the dragged deck itself',
    },
    {
      move: 'c within its area to the front',
      args: ['c', 'x', 0] as const,
      expected: ['a@x:1', 'b@x:2', 'c@x:0', 'u@-:0', 'v@-:1'],
      fault: 'a correction applied when moving up',
    },
    {
      move: 'b into the empty area y at index 7',
      args: ['b', 'y', 7] as const,
      expected: ['a@x:0', 'b@y:0', 'c@x:1', 'u@-:0', 'v@-:1'],
      fault: 'no clamp, or the old area left with a gap',
    },
    {
      move: 'u into area x at index 1',
      args: ['u', 'x', 1] as const,
      expected: ['a@x:0', 'b@x:2', 'c@x:3', 'u@x:1', 'v@-:0'],
      fault: 'null areas mixed up with ids',
    },
    {
      move: 'a to the ungrouped decks at index -3',
      args: ['a', null, -3] as const,
      expected: ['a@-:0', 'b@x:0', 'c@x:1', 'u@-:1', 'v@-:2'],
      fault: 'a negative index not clamped to 0',
    },
    {
      move: 'an unknown deck',
      args: ['zz', 'x', 0] as const,
      expected: ['a@x:0', 'b@x:1', 'c@x:2', 'u@-:0', 'v@-:5'],
      fault: 'anything changed for a deck that is not there',
    },
  ])('reorderDecks moves $move ($fault)', ({ args, expected }) => {
    const input = [...DECKS].reverse();
    const answer = reorderDecks(input, args[0], args[1], args[2]);
    // The answer keeps the input's order.
    expect(answer.map((d) => d.id)).toEqual(input.map((d) => d.id));
    expect(placement(answer).sort()).toEqual(expected);
  });

  it('reorderDecks counts positions in display order, equal orders newest first', () => {
    // p and q share order 0; q is newer, so it is shown (and counted) first.
    const decks = [deck('p', null, 0, 1), deck('q', null, 0, 2), deck('r', null, 1, 0)];
    expect(placement(reorderDecks(decks, 'r', null, 1)).sort()).toEqual([
      'p@-:2',
      'q@-:0',
      'r@-:1',
    ]);
  });

  it.each([
    { move: '0 to drop index 2', args: ['k', 2] as const, expected: ['l', 'k', 'm'] },
    { move: '2 to the front', args: ['m', 0] as const, expected: ['m', 'k', 'l'] },
    { move: 'beyond the end', args: ['k', 9] as const, expected: ['l', 'm', 'k'] },
    { move: 'an unknown area', args: ['zz', 0] as const, expected: ['k', 'l', 'm'] },
  ])('reorderSubjectAreas moves $move', ({ args, expected }) => {
    // k and l share order 0; k is older and so comes first.
    const areas = [area('m', 1), area('l', 0, 5), area('k', 0, 1)];
    const answer = reorderSubjectAreas(areas, args[0], args[1]);
    expect(answer.map((a) => a.id)).toEqual(expected);
    if (args[0] !== 'zz') expect(answer.map((a) => a.sortOrder)).toEqual([0, 1, 2]);
  });
});

describe('deck and subject-area repository', () => {
  it('puts new decks and areas at the end of their group, gaps included', async () => {
    const bio = await createSubjectArea('Biologie');
    const first = await createDeck({ name: 'Zellen', description: '', subjectAreaId: bio.id });
    const second = await createDeck({ name: 'Genetik', description: '', subjectAreaId: bio.id });
    const loose = await createDeck({ name: 'Lose', description: '' });
    // Guards: orders counted over all decks instead of the deck's own group.
    expect([first.sortOrder, second.sortOrder, loose.sortOrder]).toEqual([0, 1, 0]);
    await deleteDeck(first.id);
    const third = await createDeck({ name: 'Ökologie', description: '', subjectAreaId: bio.id });
    // Guards: the count of decks used instead of the largest order.
    expect(third.sortOrder).toBe(2);
    expect((await createSubjectArea('Chemie')).sortOrder).toBe(bio.sortOrder + 1);

    // updateDeck without an area keeps area and order; another area sends it to that end.
    await updateDeck(second.id, { name: ' Genetik II ', description: ' neu ' });
    expect(await getDeck(second.id)).toMatchObject({
      name: 'Genetik II',
      description: 'neu',
      subjectAreaId: bio.id,
      sortOrder: 1,
    });
    await updateDeck(second.id, { name: 'Genetik', description: '', subjectAreaId: null });
    expect(await getDeck(second.id)).toMatchObject({ subjectAreaId: null, sortOrder: 1 });

    const all = await listDecks();
    await saveDeckOrder(reorderDecks(all, loose.id, bio.id, 0));
    // Guards: CASE values bound in the wrong pairs; decks not listed touched.
    expect(placement(await listDecks()).sort()).toEqual(
      [`${loose.id}@${bio.id}:0`, `${third.id}@${bio.id}:1`, `${second.id}@-:0`].sort(),
    );
    const areas = await listSubjectAreas();
    await saveSubjectAreaOrder(reorderSubjectAreas(areas, areas[1].id, 0));
    expect((await listSubjectAreas()).map((a) => a.name)).toEqual(['Chemie', 'Biologie']);
  });

  it('deletes an area, renumbering all ungrouped decks by old position, ties newest first', async () => {
    const db = await getDatabase();
    await db.execute('DELETE FROM decks');
    await db.execute('DELETE FROM subject_areas');
    const physics = await createSubjectArea('Physik');
    const rows = [
      ['g0', physics.id, 0, '01'],
      ['g1', physics.id, 1, '02'],
      ['n0', null, 0, '03'],
      ['n1', null, 1, '04'],
    ];
    for (const [id, areaId, order, minute] of rows) {
      await db.execute(
        'INSERT INTO decks (id, name, created_at, subject_area_id, sort_order) VALUES (?, ?, ?, ?, ?)',
        [id, id, `2024-01-01T00:${minute}:00.000Z`, areaId, order],
      );
    }
    await deleteSubjectArea(physics.id);
    expect(await listSubjectAreas()).toEqual([]);
    // Guards: the area's decks appended after the others, or left with duplicate orders.
    expect((await listDecks()).map((d) => `${d.id}:${d.subjectAreaId}:${d.sortOrder}`)).toEqual([
      'n0:null:0',
      'g0:null:1',
      'n1:null:2',
      'g1:null:3',
    ]);
  });

  it('counts the cards of each deck, an empty deck as 0, in the list and for one deck', async () => {
    // Guards: the count per deck (through the deck index) missing empty decks or counting
    // another deck's cards.
    const db = await getDatabase();
    const decks = await Promise.all(
      ['Null', 'Eins', 'Drei'].map((name) =>
        createDeck({ name, description: '', subjectAreaId: null }),
      ),
    );
    const cards: Array<[number, number]> = [
      [1, 1],
      [2, 3],
    ];
    for (const [position, count] of cards) {
      for (let n = 0; n < count; n += 1) {
        await db.execute(
          "INSERT INTO cards (id, deck_id, front, back, created_at) VALUES (?, ?, 'f', 'b', 'x')",
          [`count-${position}-${n}`, decks[position].id],
        );
      }
    }
    const listed = new Map((await listDecks()).map((d) => [d.id, d.cardCount]));
    expect(decks.map((d) => listed.get(d.id))).toEqual([0, 1, 3]);
    expect(await Promise.all(decks.map(async (d) => (await getDeck(d.id)).cardCount))).toEqual([
      0, 1, 3,
    ]);
    // The later tests count the file's cards.
    for (const d of decks) await db.execute('DELETE FROM decks WHERE id = ?', [d.id]);
  });

  it('deletes a deck with its notes, cards, reviews and image rows, keeps other decks, and announces it', async () => {
    const db = await getDatabase();
    const chem = await createSubjectArea('Organik');
    const doomed = await createDeck({ name: 'Weg', description: '', subjectAreaId: chem.id });
    const sibling = await createDeck({ name: 'Bleibt', description: '', subjectAreaId: chem.id });
    const insert = async (deckId: string, n: string) => {
      await db.execute(
        "INSERT INTO card_notes (id, deck_id, type, content_json, created_at, updated_at) VALUES (?, ?, 'basic', '{}', 'x', 'x')",
        [`note-${n}`, deckId],
      );
      await db.execute(
        "INSERT INTO cards (id, deck_id, front, back, created_at, note_id) VALUES (?, ?, 'f', 'b', 'x', ?)",
        [`card-${n}`, deckId, `note-${n}`],
      );
      await db.execute("INSERT INTO reviews VALUES (?, ?, 3, 'x', 'x', 0, 2, '{}')", [
        `review-${n}`,
        `card-${n}`,
      ]);
      await db.execute(
        "INSERT INTO card_media (id, card_id, side, relative_path, mime_type, original_name) VALUES (?, ?, 'front', 'media/x.png', 'image/png', 'x.png')",
        [`cm-${n}`, `card-${n}`],
      );
      await db.execute(
        "INSERT INTO note_media (id, note_id, role, relative_path, mime_type, original_name) VALUES (?, ?, 'source', 'media/y.png', 'image/png', 'y.png')",
        [`nm-${n}`, `note-${n}`],
      );
    };
    await insert(doomed.id, '1');
    await insert(sibling.id, '2');
    expect((await getDeck(doomed.id)).cardCount).toBe(1);

    const changed = vi.fn();
    window.addEventListener(CONTENT_CHANGED, changed);
    await deleteDeck(doomed.id);
    window.removeEventListener(CONTENT_CHANGED, changed);

    expect(changed).toHaveBeenCalledTimes(1);
    // Guards: foreign keys off on the page's connection, leaving rows of the deleted deck.
    for (const table of ['card_notes', 'cards', 'reviews', 'card_media', 'note_media']) {
      const ids = await db.select<Array<{ id: string }>>(`SELECT id FROM ${table}`);
      expect(
        ids.map((row) => row.id.replace(/\D/g, '')),
        table,
      ).toEqual(['2']);
    }
    // One of two decks gone: the area stays; the last one gone: the area goes too.
    expect((await listSubjectAreas()).map((a) => a.id)).toContain(chem.id);
    await deleteDeck(sibling.id);
    expect((await listSubjectAreas()).map((a) => a.id)).not.toContain(chem.id);
    await expect(getDeck(doomed.id)).rejects.toThrow('Das Deck wurde nicht gefunden.');
  });

  // The rule a backup's restore compares area names by: only A–Z fold, as in the index.
  it.each([
    { first: 'Mathe', second: 'MATHE', allowed: false },
    { first: 'Übung', second: 'übung', allowed: true },
    { first: 'ÉCOLE', second: 'école', allowed: true },
    { first: 'Straße', second: 'STRASSE', allowed: true },
  ])('$first then $second: allowed $allowed', async ({ first, second, allowed }) => {
    await createSubjectArea(first);
    const other = await createSubjectArea(`Andere ${first}`);
    const renamed = renameSubjectArea(other.id, ` ${second} `);
    if (allowed) {
      await renamed;
      // Now the very same name exists.
      await expect(createSubjectArea(second)).rejects.toThrow(/UNIQUE/);
    } else {
      await expect(renamed).rejects.toThrow(/UNIQUE/);
      await expect(createSubjectArea(second)).rejects.toThrow(/UNIQUE/);
    }
    const names = (await listSubjectAreas()).map((area) => area.name);
    expect(names).toContain(first);
    expect(names).toContain(allowed ? second : `Andere ${first}`);
  });

  it('stores hostile names, descriptions and file names verbatim', async () => {
    const hostile = [
      `Robert'); DROP TABLE decks; --`,
      `"quoted" 'single' ; $1 ? \\ %_`,
      `x' OR '1'='1`,
    ];
    for (const [i, text] of hostile.entries()) {
      const created = await createDeck({ name: text, description: `${text} desc` });
      // Guards: values spliced into SQL text, or trimmed or escaped on the way.
      expect(await getDeck(created.id)).toMatchObject({ name: text, description: `${text} desc` });
      const created2 = await createSubjectArea(`${text} ${i}`);
      await renameSubjectArea(created2.id, `  ${text} renamed `);
      expect((await listSubjectAreas()).find((a) => a.id === created2.id)?.name).toBe(
        `${text} renamed`,
      );
      await setDeckCover(
        created.id,
        new File([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])], `${text}.png`, {
          type: 'image/png',
        }),
      );
      expect((await getDeck(created.id)).coverOriginalName).toBe(`${text}.png`);
    }
    expect((await listDecks()).filter((d) => hostile.includes(d.name))).toHaveLength(3);
  });

  it.each([
    {
      what: 'an empty deck name',
      run: () => createDeck({ name: '  ', description: '' }),
      text: 'Der Deckname darf nicht leer sein.',
    },
    {
      what: 'an empty deck name on update',
      run: () => updateDeck('x', { name: '', description: '' }),
      text: 'Der Deckname darf nicht leer sein.',
    },
    {
      what: 'an unknown deck on update',
      run: () => updateDeck('nope', { name: 'n', description: '' }),
      text: 'Das Deck wurde nicht gefunden.',
    },
    {
      what: 'an empty area name',
      run: () => createSubjectArea(' '),
      text: 'Subject area name must not be empty.',
    },
    {
      what: 'an empty area rename',
      run: () => renameSubjectArea('x', ''),
      text: 'Subject area name must not be empty.',
    },
  ])('refuses $what with its text', async ({ run, text }) => {
    await expect(run()).rejects.toThrow(text);
  });

  it('refuses a second area whose name differs only in case', async () => {
    await createSubjectArea('Mathematik');
    // Guards: a unique index that compares with case.
    await expect(createSubjectArea(' MATHEMATIK ')).rejects.toContain('UNIQUE constraint failed');
  });

  it('replaces, keeps on failure and removes a deck cover', async () => {
    const covers = () => readdirSync(join(testFolders().localData, 'deck-covers')).sort();
    const target = await createDeck({ name: 'Cover', description: '' });
    const png = (name: string) =>
      new File([new Uint8Array([137, 80, 78, 71, 13, 10, 26, 10])], name, { type: 'image/png' });

    await setDeckCover(target.id, png('one.png'));
    const first = await getDeckCoverPath(target.id);
    expect(first).toMatch(/^deck-covers\/.+\.png$/);
    await setDeckCover(target.id, png('two.png'));
    const second = await getDeckCoverPath(target.id);
    // Guards: the old file left behind after a replace.
    expect(existsSync(join(testFolders().localData, first!))).toBe(false);
    expect(existsSync(join(testFolders().localData, second!))).toBe(true);

    const db = await getDatabase();
    await db.execute(
      "CREATE TEMP TRIGGER refuse_cover BEFORE UPDATE OF cover_path ON decks BEGIN SELECT RAISE(ABORT, 'cover refused'); END",
    );
    const before = covers();
    // Guards: a new file left behind, or the old cover deleted, when the update fails.
    await expect(setDeckCover(target.id, png('three.png'))).rejects.toContain('cover refused');
    await db.execute('DROP TRIGGER temp.refuse_cover');
    expect(covers()).toEqual(before);
    expect(await getDeckCoverPath(target.id)).toBe(second);

    await removeDeckCover(target.id);
    expect(await getDeck(target.id)).toMatchObject({
      coverPath: null,
      coverMimeType: null,
      coverOriginalName: null,
    });
    expect(existsSync(join(testFolders().localData, second!))).toBe(false);
  });
});
