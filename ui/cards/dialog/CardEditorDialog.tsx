// The one editor of every note type: a modal form with the type picker, the type's editor in
// edit or preview mode, and create-and-continue. Draft, saving and keys live in the editor state.
// Closing a draft with unsaved changes asks first; an unchanged one closes at once.
import { Eye, Pencil, Save, Undo2, X } from 'lucide-react';
import { useCallback, useEffect, useId, useRef, useState, type FormEvent } from 'react';
import { createPortal } from 'react-dom';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { NoteCard } from '../cardRepository';
import type { CardEditorDraft } from '../editing/editorDraft';
import { useCardEditorForm } from '../editing/useCardEditorForm';
import { useEditorShortcuts } from '../editing/useEditorShortcuts';
import { CardTypeEditor } from './CardTypeEditor';
import { CardTypePicker } from './CardTypePicker';
import { DiscardDraftDialog } from './DiscardDraftDialog';

export interface CardEditorDialogProps {
  open: boolean;
  /** The card whose note is edited, or null to write a new note. */
  card: NoteCard | null;
  onClose: () => void;
  /** A rejection counts as a failed save; the dialog stays open and shows why. */
  onSave: (draft: CardEditorDraft) => Promise<void>;
}

export function CardEditorDialog({ open, card, onClose, onSave }: CardEditorDialogProps) {
  const { t } = useI18n();
  const form = useCardEditorForm({ open, card, onSave, onClose });
  const formRef = useRef<HTMLFormElement>(null);
  const titleId = useId();
  const editing = card !== null;
  const valid = form.validFront && form.validBack;

  const [askingToDiscard, setAskingToDiscard] = useState(false);
  useEffect(() => {
    if (!open) setAskingToDiscard(false);
  }, [open]);
  // A draft on its way to the database is not asked about: the close buttons close at once
  // while a save runs.
  const { dirty, saving } = form;
  const requestClose = useCallback(() => {
    if (dirty && !saving) setAskingToDiscard(true);
    else onClose();
  }, [dirty, onClose, saving]);
  const discard = useCallback(() => {
    setAskingToDiscard(false);
    onClose();
  }, [onClose]);

  // A key press takes the same road as the submit button; while the question is open, its own
  // dialog has the keys.
  const requestSubmit = useCallback(() => formRef.current?.requestSubmit(), []);
  useEditorShortcuts({
    open: open && !askingToDiscard,
    canSave: valid,
    saving: form.saving,
    onSave: requestSubmit,
    onClose: requestClose,
  });

  if (!open) return null;

  const handleSubmit = (event: FormEvent<HTMLFormElement>) => {
    event.preventDefault();
    void form.save();
  };

  const modeButton = (mode: 'edit' | 'preview') =>
    cn(form.mode === mode && 'bg-brand text-brand-foreground hover:bg-brand/90');

  const helpKey = !editing
    ? 'cardEditor.createFlowHelp'
    : form.mode === 'preview'
      ? 'cardEditor.previewHelp'
      : 'cardEditor.editHelp';
  const submitKey = form.saving
    ? 'cardEditor.saving'
    : editing
      ? 'cardEditor.saveChanges'
      : 'cardEditor.createAndContinue';

  return createPortal(
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/65 p-4 backdrop-blur-sm">
      <form
        ref={formRef}
        role="dialog"
        aria-modal="true"
        aria-labelledby={titleId}
        onSubmit={handleSubmit}
        // Enter in a single-line field would submit the form by itself; only the button and
        // the shortcuts save.
        onKeyDown={(event) => {
          if (event.key === 'Enter' && event.target instanceof HTMLInputElement) {
            event.preventDefault();
          }
        }}
        className="flex max-h-[92vh] w-full max-w-5xl flex-col overflow-hidden rounded-3xl border bg-popover text-popover-foreground shadow-2xl"
      >
        <header className="flex items-start justify-between gap-4 border-b px-6 py-4">
          <div className="min-w-0">
            <h2 id={titleId} className="text-lg font-semibold">
              {editing ? t('cardEditor.editCard') : t('cardEditor.new')}
            </h2>
            <p className="text-sm text-muted-foreground">{t('cardEditor.subtitle')}</p>
          </div>
          <div className="flex shrink-0 items-center gap-2">
            <div className="flex rounded-2xl border p-0.5">
              <Button
                type="button"
                variant="ghost"
                size="sm"
                aria-pressed={form.mode === 'edit'}
                className={modeButton('edit')}
                onClick={() => form.setMode('edit')}
              >
                <Pencil data-icon="inline-start" />
                {t('cardEditor.edit')}
              </Button>
              <Button
                type="button"
                variant="ghost"
                size="sm"
                aria-pressed={form.mode === 'preview'}
                disabled={!valid}
                className={modeButton('preview')}
                onClick={() => form.setMode('preview')}
              >
                <Eye data-icon="inline-start" />
                {t('cardEditor.preview')}
              </Button>
            </div>
            <Button
              type="button"
              variant="ghost"
              size="icon"
              aria-label={editing ? t('cardEditor.cancel') : t('cardEditor.done')}
              onClick={requestClose}
            >
              <X />
            </Button>
          </div>
        </header>
        <div className="flex min-h-0 flex-1 flex-col gap-4 overflow-y-auto px-6 py-5">
          <CardTypePicker value={form.type} editing={editing} onChange={form.setType} />
          {form.canUndoTypeSwitch && (
            <div
              role="status"
              className="flex flex-wrap items-center justify-between gap-3 rounded-xl border border-warning/40 bg-warning/10 px-4 py-3 text-sm text-warning"
            >
              <span>{t('cardEditor.typeSwitchLost')}</span>
              <Button type="button" variant="outline" size="sm" onClick={form.undoTypeSwitch}>
                <Undo2 data-icon="inline-start" />
                {t('cardEditor.typeSwitchUndo')}
              </Button>
            </div>
          )}
          <CardTypeEditor
            key={form.draftRevision}
            type={form.type}
            mode={form.mode}
            front={form.front}
            back={form.back}
            existingFront={form.existingFront}
            existingBack={form.existingBack}
            pendingFront={form.frontFiles}
            pendingBack={form.backFiles}
            onFrontChange={form.setFront}
            onBackChange={form.setBack}
            onFrontFilesAdded={form.addFrontFiles}
            onBackFilesAdded={form.addBackFiles}
            onExistingRemoved={form.markRemoved}
            onFrontPendingRemoved={form.removeFrontFile}
            onBackPendingRemoved={form.removeBackFile}
          />
          {form.error !== null && (
            <p
              role="alert"
              className="rounded-xl border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm text-destructive"
            >
              {form.error}
            </p>
          )}
        </div>
        <footer className="flex flex-wrap items-center justify-between gap-3 border-t px-6 py-4">
          <p className="text-xs text-muted-foreground">{t(helpKey)}</p>
          <div className="flex items-center gap-2">
            <Button type="button" variant="outline" onClick={requestClose}>
              {editing ? t('cardEditor.cancel') : t('cardEditor.done')}
            </Button>
            <Button type="submit" disabled={!valid || form.saving}>
              <Save data-icon="inline-start" />
              {t(submitKey)}
            </Button>
          </div>
        </footer>
      </form>
      <DiscardDraftDialog
        open={askingToDiscard}
        onKeep={() => setAskingToDiscard(false)}
        onDiscard={discard}
      />
    </div>,
    document.body,
  );
}
