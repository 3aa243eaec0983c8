// One card of a study session, drawn by the view of its note type.
import type { ComponentType } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { NOTE_TYPE_REGISTRY, noteTypeEntry } from '../noteTypeRegistry';
import { isNoteType } from '../noteTypes';
import type { CardViewProps } from './cardViewProps';

/** The view of `type` (noteTypeRegistry.ts); null for a text that names no note type. */
export function rendererFor(type: string): ComponentType<CardViewProps> | null {
  return noteTypeEntry(type)?.renderer ?? null;
}

export function StudyCardView({ card, revealed }: CardViewProps) {
  // Looked up in the registry itself, so that each type keeps one stable component.
  if (!isNoteType(card.type)) return <UnsupportedCard type={card.type} />;
  const View = NOTE_TYPE_REGISTRY[card.type].renderer;
  return <View card={card} revealed={revealed} />;
}

function UnsupportedCard({ type }: { type: string }) {
  const { t } = useI18n();
  return (
    <div
      role="alert"
      className="rounded-[1.5rem] border border-destructive/30 bg-destructive/10 p-8"
    >
      <p className="font-semibold text-destructive">
        {t('reviewSession.renderer.unsupportedTitle')}
      </p>
      <p className="mt-1 text-sm text-muted-foreground">
        {t('reviewSession.renderer.unsupportedDescription', { type })}
      </p>
    </div>
  );
}
