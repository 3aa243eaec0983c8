// The dialog's own behaviour, with a save the test holds in its hand.
import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import type { NoteCard } from '../cardRepository';
import type { CardEditorDraft } from '../editing/editorDraft';
import { CardEditorDialog } from './CardEditorDialog';
import { CardTypeEditor } from './CardTypeEditor';
import { stubObjectUrls, submitButton, type } from './testHarness';

const QUESTION = 'Was möchtest du dir merken?';
const ANSWER = 'Die Antwort auf deine Frage';

beforeEach(() => {
  stubObjectUrls();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  vi.restoreAllMocks();
});

function held() {
  let settle: { resolve: () => void; reject: (reason: unknown) => void } | undefined;
  const onSave = vi.fn(
    (_draft: CardEditorDraft) =>
      new Promise<void>((resolve, reject) => {
        settle = { resolve, reject };
      }),
  );
  return { onSave, settle: () => settle! };
}

function renderDialog(
  onSave: (draft: CardEditorDraft) => Promise<void>,
  card: NoteCard | null = null,
) {
  const onClose = vi.fn();
  const view = render(
    <I18nProvider language="de">
      <CardEditorDialog open card={card} onClose={onClose} onSave={onSave} />
    </I18nProvider>,
  );
  return { onClose, view };
}

const key = (init: KeyboardEventInit, target: Element = document.body) =>
  fireEvent.keyDown(target, init);

describe('card editor dialog', { timeout: 30_000 }, () => {
  it('during a save: Escape and Enter are ignored, the close button still closes', async () => {
    const { onSave, settle } = held();
    const { onClose } = renderDialog(onSave);
    type(QUESTION, 'F');
    type(ANSWER, 'A');

    key({ key: 'Enter' });
    expect(onSave).toHaveBeenCalledTimes(1);
    expect(submitButton().textContent).toBe('Wird gespeichert …');
    expect(submitButton().disabled).toBe(true);

    key({ key: 'Escape' });
    key({ key: 'Enter' });
    key({ key: 'Enter', ctrlKey: true });
    fireEvent.submit(submitButton().form!);
    expect(onClose).not.toHaveBeenCalled();
    expect(onSave).toHaveBeenCalledTimes(1);

    // The close button in the header and the one in the footer.
    for (const button of screen.getAllByRole('button', { name: 'Fertig' })) fireEvent.click(button);
    expect(onClose).toHaveBeenCalledTimes(2);
    await act(async () => settle().resolve());

    // Once the save is done, Escape closes like the buttons.
    key({ key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(3);
  });

  it('a held Enter saves once; Enter on a button only presses the button', async () => {
    const { onSave, settle } = held();
    renderDialog(onSave);
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    key({ key: 'Enter', repeat: true });
    key({ key: 'Enter' }, screen.getByRole('button', { name: 'Bearbeiten' }));
    expect(onSave).not.toHaveBeenCalled();
    key({ key: 'Enter', ctrlKey: true }, screen.getByPlaceholderText(ANSWER));
    expect(onSave).toHaveBeenCalledTimes(1);
    await act(async () => settle().resolve());
  });

  it.each([
    {
      name: 'an Error object',
      reason: new Error('Cloze text requires at least one deletion.'),
      shown: 'Cloze text requires at least one deletion.',
    },
    {
      name: 'a plain text',
      reason: 'Notiz konnte nicht gespeichert werden: disk I/O error',
      shown: 'Karte konnte nicht gespeichert werden.',
    },
  ])('a rejected save with $name shows "$shown" and keeps the draft', async ({ reason, shown }) => {
    const { onSave, settle } = held();
    const { onClose } = renderDialog(onSave);
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    fireEvent.click(screen.getByRole('button', { name: 'Erstellen und weiter' }));
    await act(async () => settle().reject(reason));
    expect(screen.getByRole('alert').textContent).toBe(shown);
    expect((screen.getByPlaceholderText(QUESTION) as HTMLTextAreaElement).value).toBe('F');
    expect(onClose).not.toHaveBeenCalled();
  });

  it('help line and buttons: creating in both modes, editing per mode', async () => {
    const { view } = renderDialog(vi.fn(async () => undefined));
    const help = () => view.container.ownerDocument.querySelector('footer p')?.textContent;
    const createHelp =
      'Nach dem Speichern kannst du direkt den nächsten Lerninhalt schreiben. Strg+Enter speichert.';
    expect(help()).toBe(createHelp);
    type(QUESTION, 'F');
    type(ANSWER, 'A');
    fireEvent.click(screen.getByRole('button', { name: 'Vorschau' }));
    expect(help()).toBe(createHelp);
    view.unmount();

    const card: NoteCard = {
      id: 'c',
      deckId: 'd',
      noteId: 'n',
      type: 'basic',
      templateKey: 'basic',
      noteContent: null,
      front: 'F',
      back: 'A',
      createdAt: '',
      frontMedia: [],
      backMedia: [],
    };
    const edit = renderDialog(
      vi.fn(async () => undefined),
      card,
    );
    expect(help()).toBe('Strg+Enter speichert, Esc schließt ohne Speichern.');
    fireEvent.click(screen.getByRole('button', { name: 'Vorschau' }));
    expect(help()).toBe('Prüfe die Karte und speichere deine Änderungen.');
    // The preview hides the answer until asked, and again after going back to edit.
    expect(screen.queryByRole('region', { name: 'Antwort' })).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Antwort anzeigen' }));
    expect(screen.getByRole('region', { name: 'Antwort' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Bearbeiten' }));
    fireEvent.click(screen.getByRole('button', { name: 'Vorschau' }));
    expect(screen.queryByRole('region', { name: 'Antwort' })).toBeNull();
    edit.view.unmount();
  });

  it('shows the basic editor for a type without an editor of its own', () => {
    render(
      <I18nProvider language="de">
        <CardTypeEditor
          type="flash"
          mode="edit"
          front=""
          back=""
          existingFront={[]}
          existingBack={[]}
          pendingFront={[]}
          pendingBack={[]}
          onFrontChange={() => undefined}
          onBackChange={() => undefined}
          onFrontFilesAdded={() => undefined}
          onBackFilesAdded={() => undefined}
          onExistingRemoved={() => undefined}
          onFrontPendingRemoved={() => undefined}
          onBackPendingRemoved={() => undefined}
        />
      </I18nProvider>,
    );
    expect(screen.getByPlaceholderText(QUESTION)).toBeTruthy();
    expect(screen.getByPlaceholderText(ANSWER)).toBeTruthy();
  });
});
