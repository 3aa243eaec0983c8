// Every window event the page fires, with the detail each one carries. Screens and the data
// layer talk through these; fire and listen only through the helpers below, so that a name and
// its payload cannot drift apart.

/** "full": import, restore and export; "import-only": the dialog without its export part. */
export type ImportExportMode = 'full' | 'import-only';

export interface OpenImportExportDetail {
  mode: ImportExportMode;
}

/** Event name → its detail (`undefined`: a plain event without detail). */
export interface WindowEventDetails {
  /** Decks, notes or cards were written: screens that show content reload. */
  'korvan-learn:content-changed': undefined;
  /** A review was stored: counts and due lists reload. */
  'korvan-learn:review-saved': undefined;
  // 'korvan-learn:settings-changed' (detail: the stored settings record) is declared by the
  // settings module, which owns that record, through declaration merging.
  /** A screen asks the import and export dialog to open. */
  'korvan-learn:open-import-export': OpenImportExportDetail;
  /** The storage folder changed: everything read from the old one is stale. */
  'korvan-learn:storage-changed': undefined;
  /** The root has mounted; the native shell and its tests wait for it. */
  'korvan-learn:root-mounted': undefined;
}

export type WindowEventName = keyof WindowEventDetails;

export const CONTENT_CHANGED = 'korvan-learn:content-changed';
export const REVIEW_SAVED = 'korvan-learn:review-saved';
export const SETTINGS_CHANGED = 'korvan-learn:settings-changed';
export const OPEN_IMPORT_EXPORT = 'korvan-learn:open-import-export';
export const STORAGE_CHANGED = 'korvan-learn:storage-changed';
export const ROOT_MOUNTED = 'korvan-learn:root-mounted';

type DetailArgs<N extends WindowEventName> = WindowEventDetails[N] extends undefined
  ? []
  : [detail: WindowEventDetails[N]];

/** Fires `name` on the window: a CustomEvent with the detail, or a plain Event without one. */
export function fireWindowEvent<N extends WindowEventName>(name: N, ...args: DetailArgs<N>): void {
  window.dispatchEvent(
    args.length === 0 ? new Event(name) : new CustomEvent(name, { detail: args[0] }),
  );
}

/** Calls `handler` with the detail of every `name` event; answers the function that stops. */
export function listenWindowEvent<N extends WindowEventName>(
  name: N,
  handler: (detail: WindowEventDetails[N]) => void,
): () => void {
  const listener = (event: Event): void => {
    handler((event as CustomEvent<WindowEventDetails[N]>).detail);
  };
  window.addEventListener(name, listener);
  return () => window.removeEventListener(name, listener);
}

/**
 * Calls `handler` whenever the program itself changed the collection: a stored review, written
 * content (an edit, an import, a deletion, a restore) or a move of the storage folder. Screens
 * that show figures of the collection reload on it; `onReview`, when given, takes the stored
 * reviews instead. Answers the function that stops.
 */
export function listenCollectionChanged(
  handler: () => void,
  onReview: () => void = handler,
): () => void {
  const changes: WindowEventName[] = [CONTENT_CHANGED, STORAGE_CHANGED];
  const stops = [
    listenWindowEvent(REVIEW_SAVED, () => onReview()),
    ...changes.map((name) => listenWindowEvent(name, () => handler())),
  ];
  return () => {
    for (const stop of stops) stop();
  };
}

/** Screens reload their decks, notes and cards. */
export function notifyContentChanged(): void {
  fireWindowEvent(CONTENT_CHANGED);
}

/** Asks the import and export dialog to open in `mode`. */
export function openImportExport(mode: ImportExportMode): void {
  fireWindowEvent(OPEN_IMPORT_EXPORT, { mode });
}

/** The dialog with import, restore and export. */
export function openImportExportFull(): void {
  openImportExport('full');
}

/** The dialog without its export part (the onboarding's road). */
export function openImportOnly(): void {
  openImportExport('import-only');
}
