import { act, cleanup, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { mkdirSync, rmSync } from 'node:fs';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { whileCollectionBusy } from '@/data/collectionBusy';
import { getDatabase } from '@/data/database';
import { CardTransferDialog } from './CardTransferDialog';
import {
  inboxCards,
  makePackage,
  newToken,
  packageExists,
  placePackage,
  transferFile,
  transferLink,
  ownTempFolder,
  watchBridge,
} from './testSupport';
import type { SelkaTransferCard } from './transferPackage';

ownTempFolder();
vi.setConfig({ testTimeout: 30_000 });

const BASIC: SelkaTransferCard = { type: 'basic', front: 'Zelle', back: 'Einheit' };
const CLOZE: SelkaTransferCard = { type: 'cloze', text: '{{c1::A}} und {{c2::B}}', extra: 'C' };
const NOT_FOUND = 'Selka-Transfer wurde nicht gefunden.';

let bridge: ReturnType<typeof watchBridge>;

beforeAll(async () => {
  await getDatabase();
});

beforeEach(async () => {
  await (await getDatabase()).execute('DELETE FROM decks');
  // The pending package is remembered across reloads; each test starts without one.
  localStorage.clear();
});

afterEach(() => {
  bridge.restore();
  vi.restoreAllMocks();
});

/** The dialog, listening to later starts; `startLinks`: the links the program started with. */
async function open(startLinks?: string[]) {
  bridge = watchBridge({ startLinks });
  render(<CardTransferDialog />);
  await bridge.subscribed();
}

/** A package in the transfer folder, announced by a later start; waits until it shows. */
async function handOver(cards: SelkaTransferCard[], notePath = 'Notizen/Zelle.md') {
  const token = newToken();
  placePackage(token, makePackage(cards, notePath));
  act(() => bridge.newLinks([transferLink(token)]));
  await screen.findByText(notePath);
  return token;
}

const button = (name: string) => screen.getByRole('button', { name }) as HTMLButtonElement;
const buttonNames = () => screen.queryAllByRole('button').map((found) => found.textContent);
const dialogText = () => screen.queryByRole('dialog')?.textContent ?? null;

describe('a handed-over package', () => {
  it.each([
    { cards: [BASIC], before: '1 geprüfte Karte aus', after: '1 Karte wurde in Selka Inbox' },
    { cards: [BASIC, CLOZE], before: '2 geprüfte Karten aus', after: '3 Karten wurden in' },
  ])('$before … is imported: $after', async ({ cards, before, after }) => {
    await open();
    expect(dialogText()).toBeNull();
    const token = await handOver(cards);
    expect(dialogText()).toContain('KORVAN Selka Übergabe');
    expect(dialogText()).toContain(before);
    expect(dialogText()).toContain('Ziel: Selka Inbox');
    expect(buttonNames()).toEqual(['Verwerfen', 'Importieren']);

    fireEvent.click(button('Importieren'));
    await screen.findByText('Fertig');
    expect(dialogText()).toContain(`${after}`);
    expect(dialogText()).toContain('importiert.');
    expect(await inboxCards()).toHaveLength(after.startsWith('1') ? 1 : 3);
    expect(packageExists(token)).toBe(false);

    fireEvent.click(button('Fertig'));
    expect(dialogText()).toBeNull();
  });

  it('from the links of the start: the first transfer link of the list is read', async () => {
    const token = newToken();
    placePackage(token, makePackage([BASIC], 'Start.md'));
    await open(['korvan-learn://other/x', transferLink(token), transferLink('later')]);
    expect(await screen.findByText('Start.md')).toBeTruthy();
  });

  it('that fails to import stays pending with the error, its file kept', async () => {
    await open();
    const token = await handOver([BASIC, { type: 'cloze', text: 'ohne Lücke', extra: 'x' }]);
    fireEvent.click(button('Importieren'));
    await screen.findByRole('alert');
    expect(screen.getByRole('alert').textContent).toMatch(
      /^SelkaImportError: Selka-Import fehlgeschlagen\. Es wurde keine Karte importiert\./,
    );
    expect(buttonNames()).toEqual(['Verwerfen', 'Importieren']);
    expect(packageExists(token)).toBe(true);
    expect(await inboxCards()).toEqual([]);
  });

  it('replaced by a second hand-over: discarding removes only the second file', async () => {
    await open();
    const first = await handOver([BASIC], 'Erste.md');
    const second = await handOver([BASIC], 'Zweite.md');
    expect(screen.queryByText('Erste.md')).toBeNull();
    fireEvent.click(button('Verwerfen'));
    await waitFor(() => expect(dialogText()).toBeNull());
    expect([packageExists(first), packageExists(second)]).toEqual([true, false]);
  });

  it('that cannot be read shows the error alone; "Schließen" touches no file', async () => {
    await open();
    act(() => bridge.newLinks([transferLink('missing')]));
    expect((await screen.findByRole('alert')).textContent).toBe(NOT_FOUND);
    expect(buttonNames()).toEqual(['Schließen']);
    fireEvent.click(button('Schließen'));
    expect(dialogText()).toBeNull();
  });
});

describe('the subscription', () => {
  it('ends with the dialog: a later link is not read', async () => {
    await open();
    cleanup();
    const before = bridge.calls.length;
    // A listener still there would start the read at once, within the dispatch.
    act(() => bridge.newLinks([transferLink('late')]));
    expect(bridge.calls.slice(before)).not.toContain('read_selka_card_transfer');
  });
});

describe('while an import runs', () => {
  it('both buttons are disabled and the import button says so', async () => {
    await open();
    await handOver([BASIC]);
    const gate = bridge.gate('import_selka_card_transfer');
    fireEvent.click(button('Importieren'));
    await gate.reached;
    expect(buttonNames()).toEqual(['Verwerfen', 'Importiert …']);
    expect([button('Verwerfen').disabled, button('Importiert …').disabled]).toEqual([true, true]);
    gate.open();
    await screen.findByText('Fertig');
  });

  // Guards against: the import's end clearing a package that arrived meanwhile, which was then
  // never shown again and its file never removed.
  it('a package handed over meanwhile stays pending after it', async () => {
    await open();
    const first = await handOver([BASIC], 'Erste.md');
    const gate = bridge.gate('import_selka_card_transfer');
    fireEvent.click(button('Importieren'));
    await gate.reached;
    const second = await handOver([CLOZE], 'Zweite.md');
    gate.open();
    await screen.findByText('Fertig');
    expect(packageExists(first)).toBe(false);

    fireEvent.click(button('Fertig'));
    expect(dialogText()).toContain('1 geprüfte Karte aus Zweite.md');
    expect(packageExists(second)).toBe(true);
    fireEvent.click(button('Importieren'));
    await screen.findByText('Fertig');
    expect(await inboxCards()).toHaveLength(3);
  });
});

// Guards against: a package whose file could not be removed after its import staying
// importable, so that a second "Importieren" put its cards into the inbox twice.
describe('an imported package whose file cannot be removed', () => {
  it('is offered only for removal, until that succeeds or the dialog is closed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await open();
    const token = await handOver([BASIC, CLOZE]);
    // Something other than a file in its place once imported: the removal refuses it.
    const removal = bridge.gate('discard_selka_card_transfer');
    fireEvent.click(button('Importieren'));
    await removal.reached;
    rmSync(transferFile(token));
    mkdirSync(transferFile(token));
    removal.open();
    expect((await screen.findByRole('alert')).textContent).toBe(NOT_FOUND);
    expect(dialogText()).toContain('3 Karten wurden in Selka Inbox importiert.');
    expect(buttonNames()).toEqual(['Verwerfen', 'Schließen']);

    fireEvent.click(button('Verwerfen'));
    await waitFor(() => expect(button('Verwerfen').disabled).toBe(false));
    expect(screen.getByRole('alert').textContent).toBe(NOT_FOUND);

    rmSync(transferFile(token), { recursive: true });
    placePackage(token, makePackage([BASIC, CLOZE]));
    fireEvent.click(button('Verwerfen'));
    await screen.findByText('Fertig');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(packageExists(token)).toBe(false);
    expect(await inboxCards()).toHaveLength(3);
  });

  it('"Schließen" leaves the file and offers nothing more', async () => {
    await open();
    const token = await handOver([BASIC]);
    const removal = bridge.gate('discard_selka_card_transfer');
    fireEvent.click(button('Importieren'));
    await removal.reached;
    rmSync(transferFile(token));
    mkdirSync(transferFile(token));
    removal.open();
    await screen.findByRole('alert');
    fireEvent.click(button('Schließen'));
    expect(dialogText()).toBeNull();
    expect(packageExists(token)).toBe(true);
    expect(await inboxCards()).toHaveLength(1);
  });
});

// Guards against: a transfer imported while a restore or storage move replaces the collection,
// reported as imported and then overwritten.
describe('while the collection is being replaced', () => {
  it('a package stays pending, cannot be imported and keeps its file', async () => {
    await open();
    let finish!: () => void;
    const replacing = whileCollectionBusy(
      'restore',
      () => new Promise<void>((done) => (finish = done)),
    );
    const token = await handOver([BASIC]);
    expect(button('Importieren').disabled).toBe(true);
    expect(button('Verwerfen').disabled).toBe(true);
    // Guards: a button barely dimmed, with no word of why.
    expect(screen.getByRole('status').textContent).toBe(
      'Importieren ist möglich, sobald die laufende Wiederherstellung oder der Speicherortwechsel abgeschlossen ist.',
    );
    fireEvent.click(button('Importieren'));
    expect(button('Importieren').disabled).toBe(true);
    expect(dialogText()).toContain('1 geprüfte Karte aus');
    expect(packageExists(token)).toBe(true);
    expect(await inboxCards()).toEqual([]);

    await act(async () => {
      finish();
      await replacing;
    });
    expect(button('Importieren').disabled).toBe(false);
    expect(screen.queryByRole('status')).toBeNull();
    fireEvent.click(button('Importieren'));
    await screen.findByText('Fertig');
    expect(packageExists(token)).toBe(false);
  });
});

// Guards: a transfer that arrived during a restore or storage move vanishing with the reload at
// their end — its file left behind, its cards never offered again.
describe('a pending package across a reload', () => {
  it('is offered again until it is discarded', async () => {
    await open();
    const token = await handOver([BASIC], 'Bleibt.md');
    cleanup();
    bridge.restore();

    await open();
    expect(await screen.findByText('Bleibt.md')).toBeTruthy();
    fireEvent.click(button('Verwerfen'));
    await waitFor(() => expect(dialogText()).toBeNull());
    expect(packageExists(token)).toBe(false);
    cleanup();
    bridge.restore();

    await open();
    expect(dialogText()).toBeNull();
  });

  it('whose file is gone meanwhile is forgotten without a word', async () => {
    await open();
    const token = await handOver([BASIC], 'Weg.md');
    cleanup();
    bridge.restore();
    rmSync(transferFile(token));
    vi.spyOn(console, 'warn').mockImplementation(() => undefined);

    await open();
    await waitFor(() => expect(localStorage.length).toBe(0));
    expect(dialogText()).toBeNull();
  });
});

// Guards: a failed "Verwerfen" that said nothing.
describe('a discard that fails', () => {
  it('shows its error and keeps the package offered', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await open();
    const token = await handOver([BASIC]);
    rmSync(transferFile(token));
    mkdirSync(transferFile(token));
    fireEvent.click(button('Verwerfen'));
    expect((await screen.findByRole('alert')).textContent).toBe(NOT_FOUND);
    expect(buttonNames()).toEqual(['Verwerfen', 'Importieren']);
  });
});
