// The page's side of the native bridge: calls into the shell and events from it. The shell
// injects `window.korvanShell` before any page script runs; outside the shell (a plain browser)
// it is missing and every call fails with an Error that says so.

/** One event as a listener receives it. */
export interface ShellEvent<T> {
  event: string;
  /** The listener's id. */
  id: number;
  payload: T;
}

export type EventHandler<T> = (event: ShellEvent<T>) => void;

/** What the shell puts on `window.korvanShell`. */
export interface KorvanShell {
  /** Resolves with the command's value; rejects with its error text as a plain string. */
  invoke(cmd: string, args?: Record<string, unknown>): Promise<unknown>;
  /** Resolves once the native side knows the listener, with the function that removes it. */
  listen(event: string, handler: EventHandler<unknown>): Promise<() => Promise<void>>;
  unlisten(event: string, eventId: number): Promise<void>;
  /** Called by the native side for every event. */
  dispatch(event: string, payload: unknown): void;
}

declare global {
  interface Window {
    korvanShell: KorvanShell;
  }
}

function shell(): KorvanShell {
  const found: KorvanShell | undefined =
    typeof window === 'undefined' ? undefined : window.korvanShell;
  if (!found) {
    throw new Error(
      'window.korvanShell is missing: the page is not running inside the KORVAN Dedod shell',
    );
  }
  return found;
}

/**
 * Calls a command: "plugin:<plugin>|<command>" for a plugin, the snake_case name for one of
 * the program's own. A failure rejects with the error text as a plain string, unchanged.
 */
export async function invoke<T>(cmd: string, args: Record<string, unknown> = {}): Promise<T> {
  callTrace()?.push({ cmd, args });
  return (await shell().invoke(cmd, args)) as T;
}

/** One call as the benchmark's trace records it. */
export interface TracedCall {
  cmd: string;
  args: Record<string, unknown>;
}

/**
 * The list a benchmark in the real window puts on `window.korvanCallTrace` to learn which calls
 * (and so which SQL) a screen makes; nothing else sets it.
 */
function callTrace(): TracedCall[] | undefined {
  if (typeof window === 'undefined') return undefined;
  const trace: unknown = (window as { korvanCallTrace?: unknown }).korvanCallTrace;
  return Array.isArray(trace) ? (trace as TracedCall[]) : undefined;
}

/** Listens to an event; resolves with the function that stops listening. */
export async function listen<T>(
  event: string,
  handler: (event: ShellEvent<T>) => void,
): Promise<() => void> {
  const remove = await shell().listen(event, handler as EventHandler<unknown>);
  return () => {
    // The handler is gone at once; the native side only stops counting the listener, so a
    // failure there changes nothing the page sees.
    remove().catch(() => undefined);
  };
}
