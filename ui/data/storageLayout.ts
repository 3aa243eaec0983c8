// Where the data lives: the database file and the two image folders, either in the default
// per-user folders or together in a storage root the user chose. Worked out anew on every call,
// so a changed root takes effect at once.
import { exists, mkdir } from '@/platform/fs';
import { appConfigDir, appLocalDataDir, join } from '@/platform/path';
import { load, type Store } from '@/platform/store';

export const DATABASE_FILE_NAME = 'korvan-learn.db';
export const MEDIA_FOLDER = 'media';
export const DECK_COVER_FOLDER = 'deck-covers';

/** The key-value file that remembers the custom root; it stays in the per-user data folder. */
const BOOTSTRAP_STORE_FILE = 'storage-bootstrap.json';
const DATA_ROOT_KEY = 'dataRoot';

/** What the SQL plugin resolves in the per-user configuration folder. */
const DEFAULT_DATABASE_URL = `sqlite:${DATABASE_FILE_NAME}`;

export interface StorageLayout {
  mode: 'default' | 'custom';
  /** The custom root as stored; null in the default layout. */
  rootPath: string | null;
  databasePath: string;
  cardMediaPath: string;
  deckCoverPath: string;
}

/** A media path of the layout in force: absolute when `custom`, else relative to local data. */
export interface ResolvedMediaPath {
  path: string;
  custom: boolean;
}

/** The store plugin never saves by itself: every change here is followed by an explicit save. */
export function openBootstrapStore(): Promise<Store> {
  return load(BOOTSTRAP_STORE_FILE);
}

/** The stored custom root exactly as stored; null when none (or only blanks) is stored. */
export async function getCustomDataRoot(): Promise<string | null> {
  const store = await openBootstrapStore();
  const value = await store.get<unknown>(DATA_ROOT_KEY);
  if (typeof value !== 'string' || value.trim() === '') return null;
  return value;
}

export async function setCustomDataRoot(root: string | null): Promise<void> {
  const store = await openBootstrapStore();
  if (root === null) {
    await store.delete(DATA_ROOT_KEY);
  } else {
    await store.set(DATA_ROOT_KEY, root);
  }
  await store.save();
}

/** `build` run once and its promise kept; a failed build is forgotten so the next call tries again. */
function keptUntilFailed<T>(build: () => Promise<T>): () => Promise<T> {
  let kept: Promise<T> | null = null;
  return () => {
    if (!kept) {
      const building = build();
      kept = building;
      building.catch(() => {
        if (kept === building) kept = null;
      });
    }
    return kept;
  };
}

/**
 * The default layout's paths, before its media folders are made (the database's own path needs
 * none of them). Built once per page.
 */
const getDefaultPaths = keptUntilFailed(buildDefaultPaths);

async function buildDefaultPaths(): Promise<StorageLayout> {
  const [configDir, localDataDir] = await Promise.all([appConfigDir(), appLocalDataDir()]);
  const [databasePath, cardMediaPath, deckCoverPath] = await Promise.all([
    join(configDir, DATABASE_FILE_NAME),
    join(localDataDir, MEDIA_FOLDER),
    join(localDataDir, DECK_COVER_FOLDER),
  ]);
  return { mode: 'default', rootPath: null, databasePath, cardMediaPath, deckCoverPath };
}

async function buildDefaultStorageLayout(): Promise<StorageLayout> {
  const layout = await getDefaultPaths();
  await Promise.all([
    mkdir(layout.cardMediaPath, { recursive: true }),
    mkdir(layout.deckCoverPath, { recursive: true }),
  ]);
  return layout;
}

/** The default layout, its media folders made; built once per page. */
export const getDefaultStorageLayout = keptUntilFailed(buildDefaultStorageLayout);

/** The layout of `root`, or null when its database file is missing or cannot be checked. */
async function getCustomStorageLayout(root: string): Promise<StorageLayout | null> {
  const databasePath = await join(root, DATABASE_FILE_NAME);
  let found: boolean;
  try {
    found = await exists(databasePath);
  } catch (error) {
    console.warn('[KORVAN Dedod] Custom storage location is not reachable:', root, error);
    return null;
  }
  if (!found) return null;
  const [cardMediaPath, deckCoverPath] = await Promise.all([
    join(root, MEDIA_FOLDER),
    join(root, DECK_COVER_FOLDER),
  ]);
  return { mode: 'custom', rootPath: root, databasePath, cardMediaPath, deckCoverPath };
}

export async function resolveStorageLayout(): Promise<StorageLayout> {
  return layoutOf(await getCustomDataRoot());
}

/** The layout for the stored custom root `root` (null: none stored). */
async function layoutOf(root: string | null): Promise<StorageLayout> {
  if (root === null) return getDefaultStorageLayout();
  const custom = await getCustomStorageLayout(root);
  if (custom) return custom;
  // The fall-back is for good: a root that comes back later is not picked up again.
  console.warn(
    '[KORVAN Dedod] Saved storage location no longer exists. Default storage will be used.',
  );
  await setCustomDataRoot(null);
  return getDefaultStorageLayout();
}

/** What the note commands receive as `databasePath`. */
export async function getDatabasePath(): Promise<string> {
  return (await resolveStorageLayout()).databasePath;
}

/**
 * The database file alone, for a look at it before anything opens it: in the default layout
 * without waiting for the media folders to be made. The default paths are asked for beside the
 * stored root, not after it: the start's check of the file waits for this.
 */
export async function getDatabaseFilePath(): Promise<string> {
  const defaults = getDefaultPaths();
  // Unused (a custom root is in force), a failure is nobody's to report.
  defaults.catch(() => undefined);
  const root = await getCustomDataRoot();
  if (root === null) return (await defaults).databasePath;
  return (await layoutOf(root)).databasePath;
}

/**
 * The URL of the page's connection. The path is used exactly as the layout has it: on this
 * platform a backslash is an ordinary file-name character, and rewriting it would make the page
 * and the backend commands (which get `databasePath`) open two different files.
 */
export async function getDatabaseUrl(): Promise<string> {
  const root = await getCustomDataRoot();
  if (root === null) {
    // The start waits for this: the default layout's media folders are made on the side, as the
    // plugin makes the database's own folder, and every use of a media folder resolves the
    // layout (and so waits for them) first.
    getDefaultStorageLayout().catch(() => undefined);
    return DEFAULT_DATABASE_URL;
  }
  const layout = await layoutOf(root);
  return layout.mode === 'custom' ? `sqlite:${layout.databasePath}` : DEFAULT_DATABASE_URL;
}

/**
 * A stored media path must stay below the storage root, in the media or cover folder. The file scope catches such paths only
 * in the default layout (whose root is a base folder); a custom root is reachable as a whole,
 * so a crafted row from a tampered backup would otherwise read or delete files outside it.
 * Refused with the texts the file scope uses for the same paths.
 */
function checkRelativeMediaPath(relativePath: string): void {
  if (relativePath.startsWith('/')) {
    throw new Error(`forbidden path: ${relativePath} (a path with a base folder is relative)`);
  }
  if (relativePath.split('/').includes('..')) {
    throw new Error(`forbidden path: ${relativePath} (leaves its base folder)`);
  }
  // The form every writer of a stored path keeps to: the folder, then plain names.
  if (relativePath.includes('\\')) {
    throw new Error(`forbidden path: ${relativePath} (an image path uses forward slashes)`);
  }
  const [folder, ...names] = relativePath.split('/');
  if (
    (folder !== 'media' && folder !== 'deck-covers') ||
    names.length === 0 ||
    names.some((name) => name === '' || name === '.')
  ) {
    throw new Error(
      `forbidden path: ${relativePath} (an image path lies in the media or cover folder)`,
    );
  }
}

export async function resolveMediaPath(relativePath: string): Promise<ResolvedMediaPath> {
  checkRelativeMediaPath(relativePath);
  const layout = await resolveStorageLayout();
  if (layout.mode === 'custom' && layout.rootPath !== null) {
    return { path: await join(layout.rootPath, relativePath), custom: true };
  }
  return { path: relativePath, custom: false };
}
