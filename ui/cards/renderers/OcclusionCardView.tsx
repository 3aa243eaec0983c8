// Image-occlusion cards: the image with the card's mask covered, uncovered once revealed. The
// mask's label belongs to the session's side panel, not to this view.
import { useI18n } from '@/i18n/I18nProvider';
import { normalizeOcclusionContent, parseMaskTemplateKey } from '../imageOcclusion';
import { MarkdownContent } from '../markdown';
import { OcclusionImage } from '../occlusion/OcclusionImage';
import { useOcclusionImage } from '../occlusion/useOcclusionImage';
import { CardPanel, SectionLabel } from './cardParts';
import type { CardViewProps } from './cardViewProps';

export function OcclusionCardView({ card, revealed }: CardViewProps) {
  const { t } = useI18n();
  const content = normalizeOcclusionContent(card.noteContent);
  const activeMaskId = parseMaskTemplateKey(card.templateKey);
  const image = useOcclusionImage(content.imageAssetId, null);

  return (
    <CardPanel className="p-6">
      <SectionLabel>{t('reviewSession.question')}</SectionLabel>
      {content.prompt.trim() !== '' && (
        <MarkdownContent
          content={content.prompt}
          className="mx-auto mt-3 max-w-3xl text-center text-base font-semibold"
        />
      )}
      <div className="mt-5">
        {image.loading ? (
          <div data-testid="occlusion-loading" className="h-72 animate-pulse rounded-xl bg-muted" />
        ) : image.source !== '' ? (
          <OcclusionImage
            source={image.source}
            masks={content.masks}
            activeMaskId={activeMaskId}
            mode={content.mode}
            size="study"
            state={revealed ? 'answer' : 'question'}
          />
        ) : (
          <p className="rounded-xl border border-destructive/40 bg-destructive/10 p-4 text-sm text-destructive">
            {t('reviewSession.imageOcclusion.imageMissing')}
          </p>
        )}
      </div>
    </CardPanel>
  );
}
