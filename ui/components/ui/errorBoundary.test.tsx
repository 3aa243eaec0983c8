import { fireEvent, render, screen } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ErrorBoundary } from './errorBoundary';

function Faulty({ fail }: { fail: boolean }) {
  if (fail) throw new Error('broken render');
  return <p>content</p>;
}

/** Two regions side by side: a fault in one must leave the other working. */
function Window({ onLeave }: { onLeave?: () => void }) {
  const [fail, setFail] = useState(true);
  const [clicks, setClicks] = useState(0);
  return (
    <>
      <ErrorBoundary
        region="section"
        onLeave={() => {
          setFail(false);
          onLeave?.();
        }}
      >
        <Faulty fail={fail} />
      </ErrorBoundary>
      <ErrorBoundary region="panel">
        <button type="button" onClick={() => setClicks(clicks + 1)}>
          clicked {clicks}
        </button>
      </ErrorBoundary>
    </>
  );
}

afterEach(() => {
  vi.restoreAllMocks();
  document.documentElement.lang = '';
});

describe('ErrorBoundary', () => {
  // Guards: one render that throws (a bad stored state, a hostile card) blanking the window.
  it.each([
    ['de', 'Dieser Bereich konnte nicht angezeigt werden.', 'Zur Übersicht'],
    ['en', 'This part of the window could not be shown.', 'Back to the overview'],
  ])('shows the fault in %s, keeps the rest working and leads on', (lang, message, back) => {
    document.documentElement.lang = lang;
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const onLeave = vi.fn();
    render(<Window onLeave={onLeave} />);

    expect(screen.getByRole('alert').textContent).toContain(message);
    expect(
      error.mock.calls.some(
        (call) =>
          String(call[0]).startsWith('[KORVAN Dedod]') &&
          call.some((part) => part instanceof Error && part.message === 'broken render'),
      ),
    ).toBe(true);
    fireEvent.click(screen.getByRole('button', { name: 'clicked 0' }));
    expect(screen.getByRole('button', { name: 'clicked 1' })).toBeTruthy();

    fireEvent.click(screen.getByRole('button', { name: back }));
    expect(onLeave).toHaveBeenCalledOnce();
    expect(screen.getByText('content')).toBeTruthy();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
