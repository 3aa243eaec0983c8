// The road of every backend write command to the collection (the note commands, the CSV import,
// a card transfer): it waits while a restore or storage move holds the collection and then
// writes to the database of the layout in force, so a save made during a move lands in the
// moved collection rather than in the files left behind.
import { collectionIdle, isCollectionBusy } from './collectionBusy';
import { getDatabasePath } from './storageLayout';

/** Calls `send` with the database path once the collection is free, and answers its answer. */
export async function writeToCollection<T>(send: (databasePath: string) => Promise<T>): Promise<T> {
  for (;;) {
    await collectionIdle();
    const databasePath = await getDatabasePath();
    // A move or restore that began while the path was read takes the file: wait for it too.
    if (!isCollectionBusy()) return send(databasePath);
  }
}
