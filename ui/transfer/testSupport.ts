// Helpers for the transfer tests (Node only): a private temp folder for the test host, package
// files in its transfer folder as KORVAN Selka writes them, and a watch on the page's bridge.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { waitFor } from '@testing-library/react';
import type { KorvanShell } from '@/platform/core';
import { getDatabase } from '@/data/database';
import type { SelkaTransferCard, SelkaTransferPackage } from './transferPackage';

/**
 * Points TMPDIR of the test host at a folder of this test file's own, so its transfer folder
 * is private. Call at the top of the file, before the host starts with the first call.
 */
export function ownTempFolder(): string {
  const root = mkdtempSync(join(tmpdir(), 'korvan-transfer-test-'));
  process.env.TMPDIR = root;
  // The host keeps its HOME inside and removes it when it ends, after the file's hooks.
  process.on('exit', () => rmSync(root, { recursive: true, force: true }));
  return root;
}

function transferFolder(): string {
  const root = process.env.TMPDIR;
  if (!root) throw new Error('ownTempFolder() was not called');
  return join(root, 'korvan-card-transfer');
}

export function transferFile(token: string): string {
  return join(transferFolder(), `${token}.json`);
}

export function makePackage(
  cards: SelkaTransferCard[],
  notePath = 'Notizen/Biologie.md',
): SelkaTransferPackage {
  return { schemaVersion: 1, source: { application: 'KORVAN Selka', notePath }, cards };
}

/** Writes the package as the sender does: a folder and a file only the user may read. */
export function placePackage(token: string, transfer: SelkaTransferPackage): void {
  const folder = transferFolder();
  mkdirSync(folder, { recursive: true, mode: 0o700 });
  chmodSync(folder, 0o700);
  writeFileSync(transferFile(token), JSON.stringify(transfer), { mode: 0o600 });
}

export function packageExists(token: string): boolean {
  return existsSync(transferFile(token));
}

let tokens = 0;
/** A token no other test of the file uses. */
export function newToken(): string {
  tokens += 1;
  return `t${Date.now().toString(36)}_${tokens}`;
}

export function transferLink(token: string): string {
  return `korvan-learn://card-transfer/${token}`;
}

export interface InboxCard {
  front: string;
  back: string;
  template_key: string;
  note_type: string;
  content_json: string;
}

/** The cards of the decks named like the inbox, oldest first. */
export async function inboxCards(): Promise<InboxCard[]> {
  const db = await getDatabase();
  return db.select<InboxCard[]>(
    `SELECT c.front, c.back, c.template_key, n.type AS note_type, n.content_json
     FROM cards c JOIN decks d ON d.id = c.deck_id JOIN card_notes n ON n.id = c.note_id
     WHERE lower(trim(d.name)) = 'selka inbox'
     ORDER BY c.created_at, c.template_key`,
  );
}

export interface Gate {
  /** Resolves when the first call of the command waits at the gate. */
  reached: Promise<void>;
  open: () => void;
}

/**
 * Wraps the page's bridge: calls pass through to the test host unchanged, except that the
 * first call of each gated command waits until its gate opens, the links of the program's
 * start can be given, and the subscription to new links is reported. `restore` puts the plain
 * bridge back.
 */
export function watchBridge({ startLinks }: { startLinks?: string[] } = {}) {
  const plain = window.korvanShell;
  const gates = new Map<string, { arrive: () => void; wait: Promise<void> }>();
  let subscribed = false;
  const calls: string[] = [];

  const shell: KorvanShell = {
    ...plain,
    invoke: async (cmd, args) => {
      calls.push(cmd);
      // The test host was started without links; this stands for a start with these.
      if (startLinks && cmd === 'plugin:deep-link|get_current') return startLinks;
      const held = gates.get(cmd);
      if (held) {
        gates.delete(cmd);
        held.arrive();
        await held.wait;
      }
      return plain.invoke(cmd, args);
    },
    listen: async (event, handler) => {
      const stop = await plain.listen(event, handler);
      if (event === 'deep-link://new-url') subscribed = true;
      return stop;
    },
  };
  Object.defineProperty(window, 'korvanShell', { value: shell, configurable: true });

  return {
    /** The commands called through the bridge since it was wrapped, in order. */
    calls,
    gate(cmd: string): Gate {
      let arrive!: () => void;
      let open!: () => void;
      const reached = new Promise<void>((done) => (arrive = done));
      const wait = new Promise<void>((done) => (open = done));
      gates.set(cmd, { arrive, wait });
      return { reached, open };
    },
    /** Waits until the dialog listens to links of later starts. */
    async subscribed(): Promise<void> {
      await waitFor(() => {
        if (!subscribed) throw new Error('not yet listening to deep-link://new-url');
      });
    },
    /** Hands over links as a later start of the program does. */
    newLinks(links: string[]): void {
      shell.dispatch('deep-link://new-url', links);
    },
    restore(): void {
      Object.defineProperty(window, 'korvanShell', { value: plain, configurable: true });
    },
  };
}
