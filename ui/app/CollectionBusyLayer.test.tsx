// The layer a restore or storage move shows over the whole window.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { whileCollectionBusy, type CollectionOperation } from '@/data/collectionBusy';
import { I18nProvider } from '@/i18n/I18nProvider';
import { CollectionBusyLayer } from './CollectionBusyLayer';

/** Starts `operation`; answers the function that ends it. */
async function start(operation: CollectionOperation): Promise<() => Promise<void>> {
  let finish!: () => void;
  let running!: Promise<void>;
  await act(async () => {
    running = whileCollectionBusy(operation, () => new Promise<void>((done) => (finish = done)));
  });
  return () =>
    act(async () => {
      finish();
      await running;
    });
}

// Guards against: the editors, study and shortcuts writing on while a move or restore copies or
// replaces the collection's files, with nothing in the window saying why.
describe('while the collection is held', () => {
  it.each([
    ['move' as const, 'Speicherort ändern', 'Wird kopiert...'],
    ['moveBack' as const, 'Standard-Speicherort wiederherstellen', 'Wird wiederhergestellt...'],
    ['restore' as const, 'KORVAN-Backup wiederherstellen', 'Wiederherstellung läuft...'],
  ])(
    '%s: shows the operation above everything and holds every key back',
    async (op, title, status) => {
      // A shortcut of a screen behind the layer, listening on the window as the editors do.
      const shortcut = vi.fn();
      window.addEventListener('keydown', shortcut);
      render(
        <I18nProvider language="de">
          <CollectionBusyLayer />
        </I18nProvider>,
      );
      expect(screen.queryByRole('dialog')).toBeNull();
      const end = await start(op);
      // Keys are held from the start; the view may still be loading its chunk.
      fireEvent.keyDown(document.body, { key: 'Enter', ctrlKey: true });
      expect(shortcut).not.toHaveBeenCalled();
      expect(await screen.findByRole('heading', { name: title })).toBeTruthy();
      expect(screen.getByRole('status').textContent).toBe(status);
      expect(screen.getByRole('progressbar')).toBeTruthy();
      fireEvent.keyDown(document.body, { key: 'Enter', ctrlKey: true });
      fireEvent.keyDown(document.body, { key: 'Escape' });
      expect(shortcut).not.toHaveBeenCalled();
      expect(screen.getByRole('heading', { name: title })).toBeTruthy();

      await end();
      expect(screen.queryByRole('dialog')).toBeNull();
      fireEvent.keyDown(document.body, { key: 'Enter', ctrlKey: true });
      expect(shortcut).toHaveBeenCalledTimes(1);
      window.removeEventListener('keydown', shortcut);
    },
  );
});
