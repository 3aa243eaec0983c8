// The editor's preview: each mask's card in turn, its question and, on request, its answer.
import { useEffect } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { PreviewNotice } from '../editors/previewParts';
import { usePreviewCursor } from '../editors/usePreviewCursor';
import { VariantPreview } from '../editors/VariantPreview';
import { parseOcclusionContent } from '../imageOcclusion';
import { MarkdownContent } from '../markdown';
import { OcclusionImage } from './OcclusionImage';
import { useOcclusionImage } from './useOcclusionImage';

export interface OcclusionPreviewProps {
  /** The content as JSON text. */
  value: string;
  pendingFile: File | null;
}

export function OcclusionPreview({ value, pendingFile }: OcclusionPreviewProps) {
  const { t } = useI18n();
  const content = parseOcclusionContent(value);
  const image = useOcclusionImage(content.imageAssetId, pendingFile);
  const { masks } = content;
  const cursor = usePreviewCursor(masks.length);
  const { reset } = cursor;
  useEffect(() => reset(), [value, pendingFile, reset]);

  if (image.source === '' || masks.length === 0) {
    return <PreviewNotice>{t('cardEditor.imageOcclusion.incomplete')}</PreviewNotice>;
  }
  const { position, answerShown } = cursor;
  const mask = masks[position];
  const prompt = content.prompt.trim();

  return (
    <VariantPreview
      subtitle={t('cardEditor.imageOcclusion.previewVariant', {
        current: position + 1,
        total: masks.length,
      })}
      cards={masks.map((item, index) => ({ key: item.id, label: String(index + 1) }))}
      cursor={cursor}
    >
      <div className="flex flex-col gap-4 rounded-2xl border bg-card p-5">
        {prompt !== '' && <MarkdownContent content={content.prompt} className="text-center" />}
        <OcclusionImage
          source={image.source}
          masks={masks}
          activeMaskId={mask.id}
          mode={content.mode}
          state={answerShown ? 'answer' : 'question'}
        />
        {answerShown && (
          <div
            data-testid="occlusion-answer"
            className="flex flex-col gap-1 rounded-xl border border-brand/30 bg-brand/10 px-4 py-3"
          >
            <p className="text-xs font-semibold tracking-widest text-brand uppercase">
              {t('cardEditor.answer')}
            </p>
            <p className="font-semibold">{mask.label}</p>
            {mask.hint !== undefined && mask.hint.trim() !== '' && (
              <p className="text-sm text-muted-foreground">{mask.hint}</p>
            )}
          </div>
        )}
      </div>
    </VariantPreview>
  );
}
