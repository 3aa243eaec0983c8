// One card of a study session, drawn by the view of its note type.
import type { ComponentType } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import type { NoteType } from '../noteTypes';
import { BasicCardView } from './BasicCardView';
import type { CardViewProps } from './cardViewProps';
import { ClozeCardView } from './ClozeCardView';
import { MultipleChoiceCardView } from './MultipleChoiceCardView';
import { OcclusionCardView } from './OcclusionCardView';
import { TypedRecallCardView } from './TypedRecallCardView';

export const CARD_RENDERERS: Readonly<Record<NoteType, ComponentType<CardViewProps>>> =
  Object.freeze({
    basic: BasicCardView,
    'typed-recall': TypedRecallCardView,
    cloze: ClozeCardView,
    'image-occlusion': OcclusionCardView,
    // A reverse card's front and back already are its direction's sides.
    reverse: BasicCardView,
    'multiple-choice': MultipleChoiceCardView,
  });

function hasRenderer(type: string): boolean {
  return Object.hasOwn(CARD_RENDERERS, type);
}

export function rendererFor(type: string): ComponentType<CardViewProps> | null {
  return hasRenderer(type) ? CARD_RENDERERS[type as NoteType] : null;
}

export function StudyCardView({ card, revealed }: CardViewProps) {
  // Looked up in the table itself, so that each type keeps one stable component.
  if (!hasRenderer(card.type)) return <UnsupportedCard type={card.type} />;
  const View = CARD_RENDERERS[card.type as NoteType];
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
