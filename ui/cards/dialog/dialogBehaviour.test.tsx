// The dialog's own behaviour, with a save the test holds in its hand.
import { act, configure, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { I18nProvider } from '@/i18n/I18nProvider';
import type { NoteCard } from '../cardRepository';
import type { CardEditorDraft } from '../editing/editorDraft';
import { CardEditorDialog } from './CardEditorDialog';
import { CardTypeEditor } from './CardTypeEditor';
import { stubObjectUrls, submitButton, type } from './testHarness';

// Renders of the whole dialog take a while on a loaded machine.
configure({ asyncUtilTimeout: 10_000 });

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

const basicCard = (id: string, front: string): NoteCard => ({
  id,
  deckId: 'd',
  noteId: `n-${id}`,
  type: 'basic',
  templateKey: 'basic',
  noteContent: null,
  front,
  back: 'A',
  createdAt: '',
  frontMedia: [],
  backMedia: [],
});

function DialogAt({
  open,
  card,
  onClose,
  onSave,
}: {
  open: boolean;
  card: NoteCard | null;
  onClose: () => void;
  onSave: (draft: CardEditorDraft) => Promise<void>;
}) {
  return (
    <I18nProvider language="de">
      <CardEditorDialog open={open} card={card} onClose={onClose} onSave={onSave} />
    </I18nProvider>
  );
}

const questionValue = () => (screen.getByPlaceholderText(QUESTION) as HTMLTextAreaElement).value;

describe('a save that ends after the dialog closed', { timeout: 30_000 }, () => {
  // Guards against a late create resetting the next draft (typing lost), and a late edit
  // closing the dialog now open on another card.
  it.each([
    { name: 'a create, reopened for a new note', first: null, second: null },
    {
      name: 'an edit, reopened on another card',
      first: basicCard('c1', 'Erste'),
      second: basicCard('c2', 'Zweite'),
    },
  ])('$name changes nothing on screen', async ({ first, second }) => {
    const { onSave, settle } = held();
    const onClose = vi.fn();
    const props = { onClose, onSave };
    const view = render(<DialogAt open card={first} {...props} />);
    type(QUESTION, 'gespeichert');
    type(ANSWER, 'A');
    fireEvent.click(submitButton());
    expect(onSave).toHaveBeenCalledTimes(1);
    const late = settle();

    view.rerender(<DialogAt open={false} card={first} {...props} />);
    view.rerender(<DialogAt open card={second} {...props} />);
    type(QUESTION, 'neu getippt');
    expect(submitButton().textContent).not.toBe('Wird gespeichert …');

    await act(async () => late.resolve());
    expect(questionValue()).toBe('neu getippt');
    expect(onClose).not.toHaveBeenCalled();
    expect(screen.queryByRole('alert')).toBeNull();

    // A late failure shows nothing either.
    fireEvent.click(submitButton());
    const next = settle();
    view.rerender(<DialogAt open={false} card={second} {...props} />);
    view.rerender(<DialogAt open card={second} {...props} />);
    await act(async () => next.reject('disk I/O error'));
    expect(screen.queryByRole('alert')).toBeNull();
  });
});

describe('closing a draft with unsaved changes', { timeout: 30_000 }, () => {
  const closers = [
    { name: 'Escape', close: () => key({ key: 'Escape' }) },
    {
      name: 'the close button',
      close: () => fireEvent.click(screen.getAllByRole('button', { name: 'Fertig' })[0]),
    },
    {
      name: '"Fertig"',
      close: () => fireEvent.click(screen.getAllByRole('button', { name: 'Fertig' })[1]),
    },
  ];

  it.each(closers)('$name closes an unchanged draft at once', ({ close }) => {
    const { onClose } = renderDialog(vi.fn(async () => undefined));
    close();
    expect(onClose).toHaveBeenCalledTimes(1);
    expect(screen.queryByRole('alertdialog')).toBeNull();
  });

  it.each(closers)('$name asks first, and keeping the draft keeps it', async ({ close }) => {
    const { onClose } = renderDialog(vi.fn(async () => undefined));
    type(QUESTION, 'ein langer Entwurf');
    close();
    expect(onClose).not.toHaveBeenCalled();
    const question = await screen.findByRole('dialog', { name: 'Änderungen verwerfen?' });
    const keep = within(question).getByRole('button', { name: 'Weiter bearbeiten' });
    await waitFor(() => expect(document.activeElement).toBe(keep));
    // Escape answers the question (keep editing), not the editor.
    fireEvent.keyDown(keep, { key: 'Escape' });
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Änderungen verwerfen?' })).toBeNull(),
    );
    expect(onClose).not.toHaveBeenCalled();
    expect(questionValue()).toBe('ein langer Entwurf');

    close();
    fireEvent.click(await screen.findByRole('button', { name: 'Verwerfen' }));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it('asks in English too; an edit whose text is back as it was closes at once', async () => {
    const onClose = vi.fn();
    const card = basicCard('c', 'Frage');
    render(
      <I18nProvider language="en">
        <CardEditorDialog open card={card} onClose={onClose} onSave={vi.fn()} />
      </I18nProvider>,
    );
    const question = screen.getByDisplayValue('Frage');
    fireEvent.change(question, { target: { value: 'Frage?' } });
    key({ key: 'Escape' });
    expect(await screen.findByRole('dialog', { name: 'Discard changes?' })).toBeTruthy();
    fireEvent.click(screen.getByRole('button', { name: 'Keep editing' }));
    await waitFor(() =>
      expect(screen.queryByRole('dialog', { name: 'Discard changes?' })).toBeNull(),
    );
    fireEvent.change(question, { target: { value: 'Frage' } });
    key({ key: 'Escape' });
    expect(onClose).toHaveBeenCalledTimes(1);
  });
});

describe('a type switch that leaves content out', { timeout: 30_000 }, () => {
  it('is undone with one action, texts and type as they were', () => {
    renderDialog(vi.fn(async () => undefined));
    type(QUESTION, 'Frage');
    type(ANSWER, 'Antwort, die ein Lückentext nicht hält');
    const select = screen.getByRole('combobox');
    fireEvent.change(select, { target: { value: 'cloze' } });
    const undo = screen.getByRole('button', { name: 'Wechsel rückgängig machen' });
    fireEvent.click(undo);
    expect((select as HTMLSelectElement).value).toBe('basic');
    expect(questionValue()).toBe('Frage');
    expect((screen.getByPlaceholderText(ANSWER) as HTMLTextAreaElement).value).toBe(
      'Antwort, die ein Lückentext nicht hält',
    );
    expect(screen.queryByRole('button', { name: 'Wechsel rückgängig machen' })).toBeNull();

    // A switch that keeps everything offers nothing to undo.
    fireEvent.change(select, { target: { value: 'typed-recall' } });
    expect(screen.queryByRole('button', { name: 'Wechsel rückgängig machen' })).toBeNull();
    expect(questionValue()).toBe('Frage');
  });
});
