// A damaged collection at start: its own screen in the learner's language, naming the problem
// and the file, never the onboarding; and the file stays byte for byte as it was. Runs the real
// App against the test host on a real database file.
import { chmodSync, mkdirSync, readFileSync, truncateSync, writeFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { configure, render, screen } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { getDatabase, releaseDatabase, SCHEMA_VERSION } from '@/data/database';
import { DATABASE_FILE_NAME, setCustomDataRoot } from '@/data/storageLayout';
import { makeRoot } from '@/test/databaseFiles';
import { testFolders } from '@/test/testing';
import { App } from './App';

configure({ asyncUtilTimeout: 10_000 });
vi.setConfig({ testTimeout: 30_000 });

// The default layout keeps the database in the configuration folder.
const databaseFile = () => join(testFolders().config, DATABASE_FILE_NAME);
// A storage folder the learner chose keeps it there.
const chosenFile = () => join(testFolders().cache, 'chosen', DATABASE_FILE_NAME);

/** A collection the program wrote, with enough rows for many pages, closed again. */
async function writeCollection(): Promise<void> {
  const db = await getDatabase();
  await db.execute(
    `WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 200)
     INSERT INTO decks (id, name, description, created_at)
     SELECT 'deck-' || i, 'Stapel', printf('%.500c', 'x'), '2024' FROM n`,
  );
  await releaseDatabase();
}

interface DamageCase {
  name: string;
  damage: () => Promise<void>;
  /** The damaged file; the default layout's when not given. */
  file?: () => string;
  languages: string[];
  text: RegExp;
}

const cases: DamageCase[] = [
  {
    name: 'garbage',
    damage: async () => {
      mkdirSync(dirname(databaseFile()), { recursive: true });
      writeFileSync(databaseFile(), 'not a database at all, '.repeat(500));
    },
    languages: ['de-DE'],
    text: /keine Datenbank von KORVAN Dedod/,
  },
  {
    name: 'truncated',
    damage: async () => {
      await writeCollection();
      truncateSync(databaseFile(), 8192);
    },
    languages: ['en-GB'],
    text: /shorter than its own header says/,
  },
  {
    name: 'read-only',
    damage: async () => {
      await writeCollection();
      chmodSync(databaseFile(), 0o444);
    },
    languages: ['de'],
    text: /schreibgeschützt/,
  },
  {
    name: 'newer schema',
    damage: async () => {
      const db = await getDatabase();
      await db.execute(`PRAGMA user_version = ${SCHEMA_VERSION + 1}`);
      await releaseDatabase();
    },
    languages: ['en'],
    text: /newer version of KORVAN Dedod/,
  },
  {
    // Guards: the chosen folder passed over for the default one, which greets as new.
    name: 'garbage in the chosen storage folder',
    damage: async () => {
      writeFileSync(join(makeRoot('chosen'), DATABASE_FILE_NAME), 'garbage, '.repeat(500));
      await setCustomDataRoot(join(testFolders().cache, 'chosen'));
    },
    file: chosenFile,
    languages: ['de-DE'],
    text: /keine Datenbank von KORVAN Dedod/,
  },
];

afterEach(async () => {
  vi.restoreAllMocks();
  await setCustomDataRoot(null);
  chmodSync(databaseFile(), 0o644);
  writeFileSync(databaseFile(), '');
  document.documentElement.lang = '';
});

describe('A damaged collection at start', () => {
  it.each(cases)(
    '$name: its own screen, the file untouched',
    async ({ damage, file = databaseFile, languages, text }) => {
      await releaseDatabase();
      await damage();
      const before = readFileSync(file());
      vi.spyOn(navigator, 'languages', 'get').mockReturnValue(languages);

      const { unmount } = render(<App />);
      expect(await screen.findByText(text)).toBeTruthy();
      expect(screen.getByText(file())).toBeTruthy();
      // The way back is the restore of a backup, and no first-run setup is offered.
      expect(screen.getAllByRole('button', { name: /backup/i }).length).toBeGreaterThan(0);
      expect(screen.queryByText(/Start KORVAN Dedod|KORVAN Dedod starten/)).toBeNull();
      unmount();

      expect(readFileSync(file()).equals(before)).toBe(true);
      // The page cannot open it either, so nothing on it can write over the file.
      await expect(getDatabase()).rejects.toMatch(/beschaedigt/);
      await releaseDatabase();
    },
  );
});
