// The labelled fields and the form buttons of the decks screen's dialogs.
import type { ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { fieldClass } from './fieldStyles';

export function Field({ id, label, children }: { id: string; label: string; children: ReactNode }) {
  return (
    <div className="flex flex-col gap-1.5">
      <label htmlFor={id} className="text-sm font-medium">
        {label}
      </label>
      {children}
    </div>
  );
}

export interface NameFieldProps {
  id: string;
  label: string;
  value: string;
  placeholder: string;
  onChange: (value: string) => void;
  /** Shown below the input. */
  children?: ReactNode;
}

/** The dialog's name, its first field: focused when the dialog opens. */
export function NameField({ id, label, value, placeholder, onChange, children }: NameFieldProps) {
  return (
    <Field id={id} label={label}>
      <input
        id={id}
        autoFocus
        className={fieldClass}
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
      {children}
    </Field>
  );
}

export function DeckDescriptionField({
  value,
  placeholder,
  onChange,
}: {
  value: string;
  placeholder: string;
  onChange: (value: string) => void;
}) {
  const { t } = useI18n();
  return (
    <Field id="deck-description" label={t('decks.subjectAreas.description')}>
      <textarea
        id="deck-description"
        rows={4}
        className={fieldClass}
        value={value}
        placeholder={placeholder}
        onChange={(event) => onChange(event.target.value)}
      />
    </Field>
  );
}

export interface FormActionsProps {
  cancelLabel: string;
  submitLabel: string;
  savingLabel: string;
  saving: boolean;
  valid: boolean;
  cancelDisabled?: boolean;
  onCancel: () => void;
}

/** Cancel, and a submit that waits for a valid form and says when it is saving. */
export function FormActions({
  cancelLabel,
  submitLabel,
  savingLabel,
  saving,
  valid,
  cancelDisabled,
  onCancel,
}: FormActionsProps) {
  return (
    <div className="flex justify-end gap-2">
      <Button type="button" variant="outline" disabled={cancelDisabled} onClick={onCancel}>
        {cancelLabel}
      </Button>
      <Button type="submit" disabled={!valid || saving}>
        {saving ? savingLabel : submitLabel}
      </Button>
    </div>
  );
}
