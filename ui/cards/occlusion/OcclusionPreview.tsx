// The editor's preview: each mask's card in turn, its question and, on request, its answer.
import { Eye } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { PreviewHeader } from '../editors/previewParts';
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
  const [selected, setSelected] = useState(0);
  const [answerShown, setAnswerShown] = useState(false);
  useEffect(() => {
    setSelected(0);
    setAnswerShown(false);
  }, [value, pendingFile]);

  const { masks } = content;
  if (image.source === '' || masks.length === 0) {
    return (
      <p className="rounded-xl border border-warning/40 bg-warning/10 p-4 text-sm text-warning">
        {t('cardEditor.imageOcclusion.incomplete')}
      </p>
    );
  }
  const position = Math.min(selected, masks.length - 1);
  const mask = masks[position];
  const prompt = content.prompt.trim();

  return (
    <div className="flex flex-col gap-4">
      <PreviewHeader
        title={t('cardEditor.previewTitle')}
        subtitle={t('cardEditor.imageOcclusion.previewVariant', {
          current: position + 1,
          total: masks.length,
        })}
      >
        <div className="flex flex-wrap gap-1">
          {masks.map((item, index) => (
            <Button
              key={item.id}
              type="button"
              size="xs"
              variant={index === position ? 'default' : 'outline'}
              aria-pressed={index === position}
              className={cn(index === position && 'bg-brand text-brand-foreground')}
              onClick={() => {
                setSelected(index);
                setAnswerShown(false);
              }}
            >
              {index + 1}
            </Button>
          ))}
        </div>
      </PreviewHeader>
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
      <Button
        type="button"
        size="lg"
        variant={answerShown ? 'outline' : 'default'}
        onClick={() => setAnswerShown((shown) => !shown)}
      >
        <Eye data-icon="inline-start" />
        {answerShown ? t('cardEditor.viewQuestionAgain') : t('cardEditor.showAnswer')}
      </Button>
    </div>
  );
}
