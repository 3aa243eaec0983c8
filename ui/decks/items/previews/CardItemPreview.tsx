// A single-card note (basic, typed recall and anything else): question and answer with images.
import { MediaGallery, type NoteCard } from '@/cards';
import { MarkdownContent } from '@/cards/markdown';
import { useI18n } from '@/i18n/I18nProvider';
import { PreviewBox, PreviewFrame } from './previewParts';
import type { LearningItemActionsProps } from './LearningItemActions';

export interface CardItemPreviewProps extends LearningItemActionsProps {
  card: NoteCard;
  cardNumber: number;
  totalCards: number;
}

export function CardItemPreview({
  card,
  cardNumber,
  totalCards,
  ...actions
}: CardItemPreviewProps) {
  const { t } = useI18n();
  return (
    <PreviewFrame itemNumber={cardNumber} totalItems={totalCards} {...actions}>
      <PreviewBox label={t('cardEditor.question')}>
        <MarkdownContent content={card.front} />
        <MediaGallery media={card.frontMedia} />
      </PreviewBox>
      <PreviewBox label={t('cardEditor.answer')}>
        <MarkdownContent content={card.back} />
        <MediaGallery media={card.backMedia} />
      </PreviewBox>
    </PreviewFrame>
  );
}
