// The window event by which any screen asks the import and export dialog to open.

export const OPEN_IMPORT_EXPORT_EVENT = 'korvan-learn:open-import-export';

/** "full": import, restore and export; "import-only": the dialog without its export part. */
export type ImportExportMode = 'full' | 'import-only';

export interface OpenImportExportDetail {
  mode: ImportExportMode;
}

export function openImportExport(mode: ImportExportMode): void {
  window.dispatchEvent(
    new CustomEvent<OpenImportExportDetail>(OPEN_IMPORT_EXPORT_EVENT, { detail: { mode } }),
  );
}

export function openImportExportFull(): void {
  openImportExport('full');
}

export function openImportOnly(): void {
  openImportExport('import-only');
}
