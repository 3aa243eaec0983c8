import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { describe, expect, it } from 'vitest';
import { Database } from './sql';
import { testFolders } from '@/test/testing';

interface CardRow {
  id: number;
  front: string | null;
  due: number;
  deck: string;
}

describe('Database through the sql plugin', () => {
  it('creates related tables, binds $n and ? values, and reads rows back typed', async () => {
    const db = await Database.load('sqlite:cards.db');
    expect(db.path).toBe('sqlite:cards.db');
    await db.execute('CREATE TABLE decks (id INTEGER PRIMARY KEY, name TEXT NOT NULL)');
    await db.execute(`CREATE TABLE cards (
      id INTEGER PRIMARY KEY,
      deck_id INTEGER NOT NULL REFERENCES decks(id),
      front TEXT,
      due REAL NOT NULL)`);

    // Guards: execute must report the inserted rowid and the change count, not a bare ok.
    expect(await db.execute('INSERT INTO decks (name) VALUES ($1)', ['Kanji'])).toEqual({
      rowsAffected: 1,
      lastInsertId: 1,
    });
    const insert = 'INSERT INTO cards (deck_id, front, due)';
    await db.execute(`${insert} VALUES ($1, $2, $3)`, [1, '日本', 1.5]);
    await db.execute(`${insert} VALUES (?, ?, ?)`, [1, null, 2]);

    // Guards: rows keyed by column name with SQLite's types (integer, real, text, null).
    const rows = await db.select<CardRow[]>(
      `SELECT cards.id, front, due, decks.name AS deck
       FROM cards JOIN decks ON decks.id = cards.deck_id ORDER BY cards.id`,
    );
    expect(rows).toEqual([
      { id: 1, front: '日本', due: 1.5, deck: 'Kanji' },
      { id: 2, front: null, due: 2, deck: 'Kanji' },
    ]);

    // Guards: $n binds by its number, not by its position in the text.
    expect(await db.select('SELECT $2 AS a, $1 AS b', ['x', 'y'])).toEqual([{ a: 'y', b: 'x' }]);

    // Guards: foreign keys off, and errors wrapped into Error objects the page cannot match.
    const refused = await db.execute(`${insert} VALUES ($1, $2, $3)`, [99, 'x', 0]).then(
      () => 'inserted',
      (error: unknown) => error,
    );
    expect(typeof refused).toBe('string');
    expect(refused).toContain('FOREIGN KEY constraint failed');

    expect(await db.close()).toBe(true);
    // Guards: a closed database that still answers (a connection left open behind the page).
    await expect(db.select('SELECT 1')).rejects.toSatisfy((error) => typeof error === 'string');
  });

  it.each([
    { where: 'a bare name in the config folder', name: 'names.db', file: ['config', 'names.db'] },
    { where: 'a path below it', name: 'nested/deep.db', file: ['config', 'nested', 'deep.db'] },
    { where: 'an absolute path as given', name: '<home>/abs.db', file: ['home', 'abs.db'] },
  ] as const)('sqlite:$name opens $where', async ({ name, file: [folder, ...rest] }) => {
    // Guards: names resolved against the working folder, or absolute paths re-rooted.
    const folders = testFolders();
    const db = await Database.load(`sqlite:${name.replace('<home>', folders.home)}`);
    await db.execute('CREATE TABLE t (x)');
    expect(existsSync(join(folders[folder], ...rest))).toBe(true);
    expect(await db.close()).toBe(true);
  });
});
