import { useI18n } from '@/i18n/I18nProvider';
import { isNoteType } from '../noteTypes';
import { CARD_TYPE_TEXT_KEYS, cardTypeDefinitions } from './cardTypes';
import { hasTypeEditor } from './CardTypeEditor';

export interface CardTypePickerProps {
  value: string;
  /** The type of a stored note cannot change. */
  editing: boolean;
  onChange: (type: string) => void;
}

/** The types that have an editor, in registry order. */
const offeredTypes = cardTypeDefinitions.filter((definition) => hasTypeEditor(definition.id));

export function CardTypePicker({ value, editing, onChange }: CardTypePickerProps) {
  const { t } = useI18n();
  return (
    <section className="flex flex-col gap-2 rounded-2xl border p-4">
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="text-sm font-semibold">{t('cardTypes.title')}</h3>
          <p className="text-xs text-muted-foreground">{t('cardTypes.subtitle')}</p>
        </div>
        {editing && (
          <span className="shrink-0 rounded-full bg-muted px-2.5 py-1 text-xs font-medium text-muted-foreground">
            {t('cardTypes.locked')}
          </span>
        )}
      </div>
      <select
        aria-label={t('cardTypes.title')}
        value={value}
        disabled={editing}
        onChange={(event) => onChange(event.target.value)}
        className="h-9 rounded-lg border bg-background px-2.5 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30 disabled:cursor-not-allowed disabled:opacity-60"
      >
        {offeredTypes.map((definition) => (
          <option key={definition.id} value={definition.id} disabled={!definition.available}>
            {t(CARD_TYPE_TEXT_KEYS[definition.id].label)}
            {definition.available ? '' : ` ${t('cardTypes.preparing')}`}
          </option>
        ))}
      </select>
      {isNoteType(value) && (
        <p className="text-xs text-muted-foreground">{t(CARD_TYPE_TEXT_KEYS[value].description)}</p>
      )}
    </section>
  );
}
