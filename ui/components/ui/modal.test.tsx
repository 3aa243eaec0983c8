import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useState } from 'react';
import { describe, expect, it } from 'vitest';
import { Modal, ModalHeader } from './modal';

const FOCUSABLE = 'button:not([disabled]), input:not([disabled]), [tabindex]:not([tabindex="-1"])';

/** Tab as the browser does it: the next focusable element in document order, wrapping. */
function tab(backwards = false) {
  const all = [...document.querySelectorAll<HTMLElement>(FOCUSABLE)];
  const at = all.indexOf(document.activeElement as HTMLElement);
  const next = all[(at + (backwards ? -1 : 1) + all.length) % all.length];
  act(() => next.focus());
}

function Page({ busy = false, escapeCloses = true }: { busy?: boolean; escapeCloses?: boolean }) {
  const [open, setOpen] = useState(false);
  const close = () => setOpen(false);
  return (
    <>
      <button onClick={() => setOpen(true)}>Deck löschen …</button>
      <button>Öffnen</button>
      {open && (
        <Modal labelledBy="title" onClose={escapeCloses ? close : undefined} closeDisabled={busy}>
          <ModalHeader
            titleId="title"
            title="Deck löschen"
            closeLabel="Schließen"
            onClose={close}
          />
          <input aria-label="Name" />
          <button>Endgültig löschen</button>
        </Modal>
      )}
    </>
  );
}

async function openDialog() {
  const trigger = screen.getByRole('button', { name: 'Deck löschen …' });
  act(() => trigger.focus());
  fireEvent.click(trigger);
  const dialog = await screen.findByRole('dialog', { name: 'Deck löschen' });
  // Focus moves in: the first control of the dialog takes it.
  await waitFor(() => expect(document.activeElement).toBe(screen.getByLabelText('Schließen')));
  return { trigger, dialog };
}

describe('modal dialog', () => {
  // Guards: Tab then Enter pressing a button of the page behind the dialog.
  it('keeps Tab and Shift+Tab inside while open', async () => {
    render(<Page />);
    const { dialog } = await openDialog();
    const visited = new Set<Element | null>();
    for (const backwards of [false, true]) {
      for (let step = 0; step < 7; step += 1) {
        tab(backwards);
        // Past either end the focus wraps round to the other end of the dialog.
        await waitFor(() => expect(dialog.contains(document.activeElement)).toBe(true));
        visited.add(document.activeElement);
      }
    }
    expect(visited.size).toBe(3);
  });

  // Guards: dialogs that Escape left open while others closed on it, and focus lost to the
  // page's top after a dialog went.
  it.each([
    { way: 'Escape', close: () => fireEvent.keyDown(document.activeElement!, { key: 'Escape' }) },
    { way: 'the close button', close: () => fireEvent.click(screen.getByLabelText('Schließen')) },
  ])('closes on $way and gives the focus back to where it was', async ({ close }) => {
    render(<Page />);
    const { trigger } = await openDialog();
    tab();
    close();
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    await waitFor(() => expect(document.activeElement).toBe(trigger));
  });

  it.each([
    { why: 'while an operation runs', props: { busy: true } },
    { why: 'where the dialog closes by its buttons only', props: { escapeCloses: false } },
  ])('ignores Escape $why', async ({ props }) => {
    render(<Page {...props} />);
    await openDialog();
    fireEvent.keyDown(document.activeElement!, { key: 'Escape' });
    expect(screen.getByRole('dialog')).toBeTruthy();
  });
});
