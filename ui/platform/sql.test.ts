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
    const db = await Database.load('sqlite:korvan-learn.db');
    expect(db.path).toBe('sqlite:korvan-learn.db');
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
    { where: 'by its bare name', name: 'korvan-learn.db' },
    { where: 'by its absolute path', name: '<config>/korvan-learn.db' },
  ] as const)('opens the default database file in the config folder $where', async ({ name }) => {
    // Guards: names resolved against the working folder, or absolute paths re-rooted.
    const folders = testFolders();
    const db = await Database.load(`sqlite:${name.replace('<config>', folders.config)}`);
    await db.execute('CREATE TABLE IF NOT EXISTS t (x)');
    expect(existsSync(join(folders.config, 'korvan-learn.db'))).toBe(true);
    expect(await db.close()).toBe(true);
  });

  it.each([
    { what: 'another name in the config folder', name: 'names.db', file: ['config', 'names.db'] },
    { what: 'a path below it', name: 'nested/deep.db', file: ['config', 'nested', 'deep.db'] },
    { what: 'a path outside it', name: '<home>/abs.db', file: ['home', 'abs.db'] },
    {
      what: 'a climb out of it',
      name: '../korvan-learn.db',
      file: ['home', '.config', 'korvan-learn.db'],
    },
  ] as const)('refuses $what, and makes no file', async ({ name, file: [folder, ...rest] }) => {
    // Guards: the page opening or creating any database file it names (the one the storage
    // location has is the only one it reaches).
    const folders = testFolders();
    await expect(Database.load(`sqlite:${name.replace('<home>', folders.home)}`)).rejects.toContain(
      'forbidden path',
    );
    expect(existsSync(join(folders[folder], ...rest))).toBe(false);
  });
});
