// The dialog in its two modes, on the real backend; the native file dialogs and the window
// reload are the only stand-ins.
import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { existsSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createBasicCard, createClozeNote } from '@/cards/noteCalls';
import { getDatabase } from '@/data/database';
import { openImportExport } from '@/data/windowEvents';
import { I18nProvider } from '@/i18n/I18nProvider';
import { open, save } from '@/platform/dialog';
import { reloadWindow } from '@/settings/reloadWindow';
import { makeRoot } from '@/test/databaseFiles';
import { RELOAD_DELAY_MS } from './ImportExportDialog';
import { ImportExportHost } from './ImportExportHost';

vi.mock('@/platform/dialog', () => ({ open: vi.fn(), save: vi.fn() }));
vi.mock('@/settings/reloadWindow', () => ({ reloadWindow: vi.fn() }));

async function run(query: string, values: unknown[] = []): Promise<void> {
  await (await getDatabase()).execute(query, values);
}

async function count(table: string): Promise<number> {
  const rows = await (
    await getDatabase()
  ).select<Array<{ n: number }>>(`SELECT COUNT(*) AS n FROM ${table}`);
  return rows[0].n;
}

function importFile(name: string, text: string | Uint8Array): string {
  const path = join(makeRoot('imports'), name);
  writeFileSync(path, text);
  return path;
}

// Through the stand-in the window mounts: the first request loads the dialog's chunk and must
// still open it, in the mode it asked for.
function renderDialog(language: 'de' | 'en' = 'de') {
  render(
    <I18nProvider language={language}>
      <ImportExportHost />
    </I18nProvider>,
  );
}

async function openDialog(mode: 'full' | 'import-only' = 'full') {
  act(() => openImportExport(mode));
  return screen.findByRole('dialog');
}

/** Clicks a button once it is enabled: the busy state of a step ends a render after its text. */
async function clickWhenEnabled(name: string) {
  const button = await screen.findByRole('button', { name });
  await waitFor(() => expect(button).toHaveProperty('disabled', false));
  fireEvent.click(button);
}

async function chooseImport(path: string | null) {
  vi.mocked(open).mockResolvedValueOnce(path);
  fireEvent.click(screen.getByRole('button', { name: 'Datei wählen' }));
  await waitFor(
    () =>
      expect(screen.getByRole('button', { name: 'Datei wählen' })).toHaveProperty(
        'disabled',
        false,
      ),
    { timeout: 10_000 },
  );
}

const rowsWithIssues = (issues: number) =>
  ['deck;front;back', 'D;F;B', ...Array.from({ length: issues }, (_, i) => `D${i};;x`)].join('\n');

beforeEach(async () => {
  await run('DELETE FROM decks');
  await run('DELETE FROM subject_areas');
});

afterEach(() => {
  vi.clearAllMocks();
  vi.restoreAllMocks();
  vi.useRealTimers();
});

describe('opening and closing', () => {
  it('shows nothing until asked, then the import-only dialog without its export part', async () => {
    renderDialog();
    expect(screen.queryByRole('dialog')).toBeNull();
    const dialog = await openDialog('import-only');
    expect(within(dialog).getByRole('heading', { name: 'Lerninhalte importieren' })).toBeTruthy();
    expect(within(dialog).queryByText('Exportieren')).toBeNull();
    expect(within(dialog).queryByText('CSV / TSV · KORVAN Dedod-Backup')).toBeNull();
    expect(within(dialog).getByText('KORVAN-Backup wiederherstellen')).toBeTruthy();
    expect(within(dialog).getAllByRole('button', { name: 'Schließen' })).toHaveLength(2);
  });

  it('switches mode on a second open event, keeping the document, and forgets it on close', async () => {
    renderDialog();
    const dialog = await openDialog('import-only');
    await chooseImport(importFile('a.csv', 'deck;front;back\nD;F;B'));
    expect(within(dialog).getByText('a.csv')).toBeTruthy();
    await openDialog('full');
    expect(screen.getByRole('heading', { name: 'Import & Export' })).toBeTruthy();
    expect(screen.getByText('a.csv')).toBeTruthy();
    expect(screen.getByText('CSV / TSV · KORVAN Dedod-Backup')).toBeTruthy();
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(screen.getByRole('dialog')).toBeTruthy();
    fireEvent.click(screen.getAllByRole('button', { name: 'Schließen' })[1]);
    expect(screen.queryByRole('dialog')).toBeNull();
    await openDialog();
    expect(screen.queryByText('a.csv')).toBeNull();
  });
});

describe('import', () => {
  it.each([
    { issues: 4, shown: 4, more: null },
    { issues: 6, shown: 5, more: '+1 weiteres Problem' },
    { issues: 8, shown: 5, more: '+3 weitere Probleme' },
  ])(
    'lists $shown of $issues issues and keeps the import disabled',
    async ({ issues, shown, more }) => {
      renderDialog();
      await openDialog();
      await chooseImport(importFile('issues.csv', rowsWithIssues(issues)));
      expect(screen.getByText('Datei muss korrigiert werden')).toBeTruthy();
      expect(screen.getAllByText(/^Zeile \d+: Frage fehlt\.$/)).toHaveLength(shown);
      expect(screen.queryByText(/weitere?s? Probleme?$/)?.textContent ?? null).toBe(more);
      expect(screen.getByRole('button', { name: '1 Karte importieren' })).toHaveProperty(
        'disabled',
        true,
      );
    },
  );

  it('previews a header-only file with 0 cards and a disabled button', async () => {
    renderDialog();
    await openDialog();
    await chooseImport(importFile('empty.csv', 'deck;front;back\n'));
    expect(screen.getByText('Bereit zum Import')).toBeTruthy();
    expect(screen.getByRole('button', { name: '0 Karten importieren' })).toHaveProperty(
      'disabled',
      true,
    );
  });

  it('imports one card into one new deck and reports both on one line', async () => {
    renderDialog();
    await openDialog();
    await chooseImport(importFile('one.csv', 'deck;front;back;type\nNeu;F;B;Typed-Recall'));
    fireEvent.click(screen.getByRole('button', { name: '1 Karte importieren' }));
    expect(await screen.findByText('1 Karte importiert · 1 neues Deck erstellt')).toBeTruthy();
    expect(screen.queryByText('one.csv')).toBeNull();
    expect(await count('cards')).toBe(1);
  });

  it('keeps the shown document when a later file is refused, and clears messages on cancel', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    renderDialog();
    await openDialog();
    await chooseImport(importFile('good.csv', 'deck;front;back\nD;F;B'));
    await chooseImport(importFile('open.csv', 'deck;front;back\nD;"F;B'));
    expect(
      screen.getByText('Die CSV-Datei enthält ein nicht geschlossenes Anführungszeichen.'),
    ).toBeTruthy();
    expect(screen.getByText('good.csv')).toBeTruthy();
    await chooseImport(null);
    expect(screen.queryByRole('alert')).toBeNull();
    expect(screen.getByText('good.csv')).toBeTruthy();
  });

  // Guards against a failed import that left the green "ready" box at the top and its error out
  // of view at the bottom: the failure takes the ready box's place and is scrolled to.
  it('shows a failed import in place of the ready box and scrolls it into view', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const scrolled: Element[] = [];
    Element.prototype.scrollIntoView = function (this: Element) {
      scrolled.push(this);
    };
    await run(
      `CREATE TRIGGER refuse_import BEFORE INSERT ON cards
       BEGIN SELECT RAISE(ABORT, 'forced failure'); END`,
    );
    try {
      renderDialog();
      await openDialog();
      await chooseImport(importFile('fails.csv', 'deck;front;back\nNeu;F;B\nNeu;G;H'));
      expect(screen.getByText('Bereit zum Import')).toBeTruthy();
      fireEvent.click(screen.getByRole('button', { name: '2 Karten importieren' }));
      const alert = await screen.findByRole('alert');
      expect(alert.textContent).toBe('Import fehlgeschlagen.');
      expect(screen.queryByText('Bereit zum Import')).toBeNull();
      expect(screen.queryByRole('status')).toBeNull();
      expect(screen.getAllByRole('alert')).toHaveLength(1);
      // The box scrolls itself into view from an effect, which may run after the alert shows.
      await waitFor(() => expect(scrolled.some((element) => element.contains(alert))).toBe(true));
      expect(await count('decks')).toBe(0);
    } finally {
      await run('DROP TRIGGER refuse_import');
      Reflect.deleteProperty(Element.prototype, 'scrollIntoView');
    }
  });

  // Guards: a full disk hidden behind "Import fehlgeschlagen." alone.
  it('says so when the disk is full', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run(
      `CREATE TRIGGER refuse_import BEFORE INSERT ON cards
       BEGIN SELECT RAISE(ABORT, 'database or disk is full'); END`,
    );
    try {
      renderDialog();
      await openDialog();
      await chooseImport(importFile('full.csv', 'deck;front;back\nNeu;F;B'));
      fireEvent.click(screen.getByRole('button', { name: '1 Karte importieren' }));
      expect((await screen.findByRole('alert')).textContent).toBe(
        'Import fehlgeschlagen. Der Datenträger ist voll: Die Änderung wurde nicht gespeichert. Bitte Speicherplatz freigeben und erneut versuchen.',
      );
      expect(await count('decks')).toBe(0);
    } finally {
      await run('DROP TRIGGER refuse_import');
    }
  });

  it('shows the read error for a file that is not UTF-8', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    renderDialog();
    await openDialog();
    await chooseImport(importFile('latin1.csv', Uint8Array.from([0x64, 0x65, 0x63, 0x6b, 0xfc])));
    // The import's read error, and the backend's reason below it.
    const alert = screen.getByRole('alert');
    expect(alert.querySelectorAll('p')[0]?.textContent).toBe(
      'Die Datei konnte nicht gelesen werden.',
    );
    expect(alert.textContent).toContain('Die Datei ist keine gültige UTF-8-Textdatei.');
  });
});

describe('export', () => {
  it('disables scope and button without decks', async () => {
    renderDialog();
    await openDialog();
    expect(await screen.findByText('Noch keine Decks zum Exportieren.')).toBeTruthy();
    expect(screen.getByRole('button', { name: 'Exportieren' })).toHaveProperty('disabled', true);
  });

  it('reports a CSV export without cards before any save dialog', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('c', 'Lücken', 't')`);
    await createClozeNote('c', '{{c1::x}} y');
    renderDialog();
    await openDialog();
    const button = screen.getByRole('button', { name: 'Exportieren' });
    await waitFor(() => expect(button).toHaveProperty('disabled', false));
    fireEvent.click(button);
    expect((await screen.findByRole('alert')).textContent).toBe(
      'Es sind noch keine Karten zum Exportieren vorhanden.',
    );
    expect(save).not.toHaveBeenCalled();
  });

  it('exports the deck chosen in the scope list as CSV under its name', async () => {
    await run(
      `INSERT INTO decks (id, name, created_at) VALUES ('a', 'Anatomie', 't'), ('b', 'Botanik', 't')`,
    );
    await createBasicCard('b', 'Blatt', 'Leaf');
    await createBasicCard('a', 'Knochen', 'Bone');
    const target = join(makeRoot('exports'), 'deck.csv');
    vi.mocked(save).mockResolvedValue(target);
    renderDialog();
    await openDialog();
    const scope = screen.getByRole<HTMLSelectElement>('combobox', { name: 'Umfang' });
    await screen.findByRole('option', { name: 'Botanik' });
    expect([...scope.options].map((option) => option.text)).toEqual([
      'Alle Decks',
      'Anatomie',
      'Botanik',
    ]);
    fireEvent.change(scope, { target: { value: 'b' } });
    fireEvent.click(screen.getByRole('button', { name: 'Exportieren' }));
    expect(await screen.findByText('CSV-Export wurde erfolgreich gespeichert.')).toBeTruthy();
    expect(vi.mocked(save).mock.calls[0][0]?.defaultPath).toBe('korvan-learn-Botanik.csv');
    expect(readFileSync(target, 'utf8')).toContain('"Blatt"');
    expect(readFileSync(target, 'utf8')).not.toContain('Knochen');
  });

  it('says how many cards without text the CSV export left out', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Bilder', 't')`);
    await createBasicCard('d', '', 'nur ein Bild vorne');
    await createBasicCard('d', 'Frage', 'Antwort');
    vi.mocked(save).mockResolvedValue(join(makeRoot('exports'), 'skipped.csv'));
    renderDialog('en');
    await openDialog();
    const button = screen.getByRole('button', { name: 'Export' });
    await waitFor(() => expect(button).toHaveProperty('disabled', false));
    fireEvent.click(button);
    expect(
      await screen.findByText(
        'CSV export was saved successfully. 1 card without text was not exported.',
      ),
    ).toBeTruthy();
  });

  it('exports a backup in the chosen format and says so', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Deck', 't')`);
    const target = join(makeRoot('backups'), 'dialog.korvan');
    vi.mocked(save).mockResolvedValue(target);
    renderDialog();
    await openDialog();
    fireEvent.click(screen.getByRole('radio', { name: /KORVAN Dedod-Backup/ }));
    expect(
      screen.getByRole('radio', { name: /KORVAN Dedod-Backup/ }).getAttribute('aria-checked'),
    ).toBe('true');
    const button = screen.getByRole('button', { name: 'Exportieren' });
    await waitFor(() => expect(button).toHaveProperty('disabled', false));
    fireEvent.click(button);
    expect(
      await screen.findByText('KORVAN Dedod-Backup wurde erfolgreich gespeichert.'),
    ).toBeTruthy();
    expect(existsSync(target)).toBe(true);
  });
});

// Guards: "Export fehlgeschlagen." with the backend's reason ("Backup waere zu gross.", a full
// disk) hidden, shown below the scroll area where nobody sees it, or shown in German to an
// English user.
describe('a failed backup export', () => {
  it('shows its heading and the backend reason, scrolled into view', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Deck', 't')`);
    const blocker = join(makeRoot('backups'), 'a-file');
    writeFileSync(blocker, 'not a folder');
    vi.mocked(save).mockResolvedValue(join(blocker, 'x.korvan'));
    const scrolled: Element[] = [];
    const scrollIntoView = vi.fn(function (this: Element) {
      scrolled.push(this);
    });
    Object.defineProperty(Element.prototype, 'scrollIntoView', {
      configurable: true,
      value: scrollIntoView,
    });
    try {
      renderDialog('en');
      await openDialog();
      fireEvent.click(screen.getByRole('radio', { name: /KORVAN Dedod backup/ }));
      const button = screen.getByRole('button', { name: 'Export' });
      await waitFor(() => expect(button).toHaveProperty('disabled', false));
      fireEvent.click(button);
      const alert = await screen.findByRole('alert');
      expect(within(alert).getByText('Export failed.')).toBeTruthy();
      // The backend's German reason in the user's language, its detail kept.
      expect(
        within(alert).getByText('The backup folder could not be created: Not a directory'),
      ).toBeTruthy();
      await waitFor(() => expect(scrolled.some((element) => element.contains(alert))).toBe(true));
    } finally {
      delete (Element.prototype as { scrollIntoView?: unknown }).scrollIntoView;
    }
  });
});

describe('restore', () => {
  it('shows the invalid-backup message for an archive that is not a backup', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const path = importFile('bad.korvan', 'not a zip');
    vi.mocked(open).mockResolvedValue(path);
    renderDialog();
    await openDialog();
    fireEvent.click(screen.getByRole('button', { name: 'Backup auswählen' }));
    // The heading, and the backend's own reason below it.
    const alert = await screen.findByRole('alert');
    expect(
      within(alert).getByText('Das Backup konnte nicht geprüft werden oder ist ungültig.'),
    ).toBeTruthy();
    expect(within(alert).getByText(/^Ungueltiges KORVAN-Backup: /)).toBeTruthy();
  });

  it('confirms in two steps, restores, and reloads the window 500 ms later', async () => {
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Deck', 't')`);
    const archive = join(makeRoot('backups'), 'restore.korvan');
    vi.mocked(save).mockResolvedValue(archive);
    renderDialog();
    await openDialog();
    fireEvent.click(screen.getByRole('radio', { name: /KORVAN Dedod-Backup/ }));
    const exportButton = screen.getByRole('button', { name: 'Exportieren' });
    await waitFor(() => expect(exportButton).toHaveProperty('disabled', false));
    fireEvent.click(exportButton);
    await screen.findByText('KORVAN Dedod-Backup wurde erfolgreich gespeichert.');
    await run('DELETE FROM decks');

    vi.mocked(open).mockResolvedValue(archive);
    fireEvent.click(screen.getByRole('button', { name: 'Backup auswählen' }));
    expect(await screen.findByText('Backup erfolgreich geprüft')).toBeTruthy();
    await clickWhenEnabled('Backup wiederherstellen');
    fireEvent.click(screen.getByRole('button', { name: 'Abbrechen' }));
    fireEvent.click(screen.getByRole('button', { name: 'Backup wiederherstellen' }));
    expect(screen.getByText('Wiederherstellung wirklich starten?')).toBeTruthy();
    expect(screen.getByText(/^Alle aktuell vorhandenen Decks/)).toBeTruthy();
    // When the reload is scheduled (as the success text is set) and when it comes, taken as
    // they happen: a busy machine may paint the text late, but it can never make a timer early.
    const success = 'Backup wurde erfolgreich wiederhergestellt. KORVAN Dedod wird aktualisiert.';
    let scheduledAt: number | undefined;
    const originalSetTimeout = window.setTimeout.bind(window);
    const setTimeoutSpy = vi.spyOn(window, 'setTimeout');
    setTimeoutSpy.mockImplementation(((handler: TimerHandler, delay?: number) => {
      if (handler === reloadWindow) scheduledAt = performance.now();
      return originalSetTimeout(handler, delay);
    }) as typeof window.setTimeout);
    let reloadedAt = Number.NaN;
    vi.mocked(reloadWindow).mockImplementationOnce(() => {
      reloadedAt = performance.now();
    });
    fireEvent.click(screen.getByRole('button', { name: 'Jetzt wiederherstellen' }));
    expect(await screen.findByText(success)).toBeTruthy();
    await waitFor(() => expect(reloadWindow).toHaveBeenCalledTimes(1));
    expect(setTimeoutSpy).toHaveBeenCalledWith(reloadWindow, RELOAD_DELAY_MS);
    setTimeoutSpy.mockRestore();
    // Timers fire no earlier than asked; a millisecond of clock rounding is allowed.
    expect(reloadedAt - (scheduledAt ?? Number.NaN)).toBeGreaterThanOrEqual(RELOAD_DELAY_MS - 1);
    expect(await count('decks')).toBe(1);
  });

  it('keeps the confirmation after a failed restore, with the connection open again', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await run(`INSERT INTO decks (id, name, created_at) VALUES ('d', 'Deck', 't')`);
    const archive = join(makeRoot('backups'), 'vanishing.korvan');
    vi.mocked(save).mockResolvedValue(archive);
    renderDialog();
    await openDialog();
    fireEvent.click(screen.getByRole('radio', { name: /KORVAN Dedod-Backup/ }));
    const exportButton = screen.getByRole('button', { name: 'Exportieren' });
    await waitFor(() => expect(exportButton).toHaveProperty('disabled', false));
    fireEvent.click(exportButton);
    await screen.findByText('KORVAN Dedod-Backup wurde erfolgreich gespeichert.');
    vi.mocked(open).mockResolvedValue(archive);
    fireEvent.click(screen.getByRole('button', { name: 'Backup auswählen' }));
    await screen.findByText('Backup erfolgreich geprüft');
    // The archive goes away between the preview and the restore.
    writeFileSync(archive, 'no longer a backup');
    await clickWhenEnabled('Backup wiederherstellen');
    fireEvent.click(await screen.findByRole('button', { name: 'Jetzt wiederherstellen' }));
    const alert = await screen.findByRole('alert');
    expect(
      within(alert).getByText(
        'Die Wiederherstellung ist fehlgeschlagen. Der bisherige Datenbestand wurde geschützt.',
      ),
    ).toBeTruthy();
    expect(within(alert).getByText(/^Ungueltiges KORVAN-Backup: /)).toBeTruthy();
    // The busy state ends a render after the alert shows.
    await waitFor(() =>
      expect(screen.getByRole('button', { name: 'Jetzt wiederherstellen' })).toHaveProperty(
        'disabled',
        false,
      ),
    );
    expect(await count('decks')).toBe(1);
    expect(reloadWindow).not.toHaveBeenCalled();
  });
});
