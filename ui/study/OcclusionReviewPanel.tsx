// The side panel of an image-occlusion card: which area is asked, the reveal button, and once
// revealed the area's label and hint with the answers.
import { Eye } from 'lucide-react';
import { normalizeOcclusionContent, parseMaskTemplateKey } from '@/cards/imageOcclusion';
import type { DisplayCard } from '@/cards/renderers/cardViewProps';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { PracticeControls } from './PracticeControls';
import { RatingButtons } from './RatingButtons';
import type { DuePreview, ReviewRating } from './scheduling';

export interface OcclusionReviewPanelProps {
  card: DisplayCard;
  revealed: boolean;
  previews: readonly DuePreview[];
  saving: boolean;
  error: string | null;
  onReveal: () => void;
  onRate: (rating: ReviewRating) => void;
  practice?: boolean;
  onPracticeAgain?: () => void;
  onPracticeNext?: () => void;
}

export function OcclusionReviewPanel({
  card,
  revealed,
  previews,
  saving,
  error,
  onReveal,
  onRate,
  practice = false,
  onPracticeAgain = () => undefined,
  onPracticeNext = () => undefined,
}: OcclusionReviewPanelProps) {
  const { t } = useI18n();
  const { masks } = normalizeOcclusionContent(card.noteContent);
  const maskId = parseMaskTemplateKey(card.templateKey);
  const position = masks.findIndex((mask) => mask.id === maskId);
  const mask = position >= 0 ? masks[position] : undefined;

  return (
    <aside className="space-y-4 rounded-3xl border bg-card p-5 md:sticky md:top-4">
      <div>
        <h3 className="font-semibold">{t('reviewSession.imageOcclusion.panelTitle')}</h3>
        <p className="text-sm text-muted-foreground">
          {t('reviewSession.imageOcclusion.maskPosition', {
            current: position >= 0 ? position + 1 : 1,
            total: masks.length,
          })}
        </p>
      </div>
      {!revealed ? (
        <div className="space-y-3">
          <p className="text-sm text-muted-foreground">
            {t('reviewSession.imageOcclusion.revealHint')}
          </p>
          <Button size="lg" className="w-full" onClick={onReveal}>
            <Eye data-icon="inline-start" />
            {t('reviewSession.showAnswer')}
          </Button>
        </div>
      ) : (
        <div className="space-y-4">
          <div className="rounded-2xl border bg-muted/40 p-4">
            <p className="text-xs font-medium text-muted-foreground uppercase">
              {t('reviewSession.imageOcclusion.solution')}
            </p>
            <p className="mt-1 text-2xl font-semibold" data-testid="occlusion-solution">
              {mask && mask.label !== '' ? mask.label : '-'}
            </p>
            {mask?.hint && <p className="mt-1 text-sm text-muted-foreground">{mask.hint}</p>}
          </div>
          <div className="border-t pt-4">
            {practice ? (
              <PracticeControls onAgain={onPracticeAgain} onNext={onPracticeNext} vertical />
            ) : (
              <RatingButtons
                previews={previews}
                saving={saving}
                error={error}
                onRate={onRate}
                layout="vertical"
                compact
              />
            )}
          </div>
        </div>
      )}
    </aside>
  );
}
