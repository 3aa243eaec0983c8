import { describe, expect, it, vi } from 'vitest';
import { invoke, listen, type ShellEvent } from './core';
import { getCurrent, onOpenUrl } from './deepLink';

const emit = (event: string, payload?: unknown) => invoke('plugin:event|emit', { event, payload });

describe('events through the event plugin', () => {
  it('delivers an emitted event to its listener once, and nothing after unlisten', async () => {
    const handler = vi.fn<(event: ShellEvent<{ deck: number }>) => void>();
    const other = vi.fn();
    const unlisten = await listen('deck-changed', handler);
    const unlistenOther = await listen('deck-removed', other);

    // The native side writes the event before the answer to emit, so it has arrived here.
    await emit('deck-changed', { deck: 7 });
    // Guards: a listener registered twice, or one that hears other events.
    expect(handler).toHaveBeenCalledTimes(1);
    expect(handler.mock.calls[0][0]).toMatchObject({ event: 'deck-changed', payload: { deck: 7 } });
    expect(other).not.toHaveBeenCalled();

    unlisten();
    await emit('deck-changed', { deck: 8 });
    // Guards: an unlisten that leaves the handler in place.
    expect(handler).toHaveBeenCalledTimes(1);
    unlistenOther();
  });

  it('hands an event emitted before anyone listened to the first listener', async () => {
    await emit('import-finished', { cards: 12 });
    const handler = vi.fn();
    const unlisten = await listen('import-finished', handler);
    // Guards: a handler registered only after the listen call returns, which misses the
    // events the shell kept and sends while that call is answered.
    expect(handler).toHaveBeenCalledTimes(1);
    expect(handler.mock.calls[0][0]).toMatchObject({ payload: { cards: 12 } });
    unlisten();
  });

  it('passes deep links: none at start, the list of a later start to onOpenUrl', async () => {
    expect(await getCurrent()).toBeNull();
    const opened = vi.fn<(urls: string[]) => void>();
    const stop = await onOpenUrl(opened);
    await emit('deep-link://new-url', ['korvan-learn://deck/1', 'korvan-learn://deck/2']);
    // Guards: the handler given the whole event object instead of the list of links.
    expect(opened).toHaveBeenCalledWith(['korvan-learn://deck/1', 'korvan-learn://deck/2']);
    stop();
  });

  it('fails with an Error that says so when the page runs outside the shell', async () => {
    const bridge = Object.getOwnPropertyDescriptor(window, 'korvanShell');
    Reflect.deleteProperty(window, 'korvanShell');
    try {
      // Guards: a TypeError about undefined instead of a message that names the cause.
      await expect(invoke('plugin:path|join', { paths: [] })).rejects.toThrow(
        /korvanShell is missing/,
      );
    } finally {
      if (bridge) Object.defineProperty(window, 'korvanShell', bridge);
    }
  });
});
