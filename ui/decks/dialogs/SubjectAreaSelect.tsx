// The area choice of the deck dialogs: "" stands for no subject area.
import { useState } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import type { SubjectArea } from '../model';
import { Field } from './formFields';
import { fieldClass } from './fieldStyles';

export interface SubjectAreaSelectProps {
  value: string;
  subjectAreas: readonly SubjectArea[];
  disabled?: boolean;
  onChange: (value: string) => void;
}

export function SubjectAreaSelect({
  value,
  subjectAreas,
  disabled,
  onChange,
}: SubjectAreaSelectProps) {
  const { t } = useI18n();
  return (
    <Field id="deck-subject-area" label={t('decks.subjectAreas.field')}>
      <select
        id="deck-subject-area"
        className={fieldClass}
        value={value}
        disabled={disabled}
        onChange={(event) => onChange(event.target.value)}
      >
        <option value="">{t('decks.subjectAreas.none')}</option>
        {subjectAreas.map((area) => (
          <option key={area.id} value={area.id}>
            {area.name}
          </option>
        ))}
      </select>
    </Field>
  );
}

/**
 * The area id to store for a choice: null for none, and for an area that is no longer listed
 * (deleted while the dialog kept the choice), since the column has no foreign key.
 */
export function chosenAreaId(value: string, subjectAreas: readonly SubjectArea[]): string | null {
  return value !== '' && subjectAreas.some((area) => area.id === value) ? value : null;
}

/**
 * The chosen area id of a deck form ("" for none). When the area list changes and no longer
 * lists the choice, the choice falls back to "" so that the select and the saved value agree.
 */
export function useAreaChoice(
  subjectAreas: readonly SubjectArea[],
): [string, (value: string) => void] {
  const [value, setValue] = useState('');
  const [seenAreas, setSeenAreas] = useState(subjectAreas);
  if (seenAreas !== subjectAreas) {
    setSeenAreas(subjectAreas);
    if (chosenAreaId(value, subjectAreas) === null && value !== '') setValue('');
  }
  return [value, setValue];
}
