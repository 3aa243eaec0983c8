// The cloze note's editor: the text with a gap button that takes the next free number, and a
// preview of every card the text makes.
import { Eye } from 'lucide-react';
import { useEffect, useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { buildClozeVariants, nextClozeNumber } from '../cloze';
import { MarkdownContent, MarkdownTextarea } from '../markdown';
import { ClozeQuestion } from './ClozeQuestion';
import type { CardEditorProps } from './editorProps';
import { PreviewHeader, PreviewSection } from './previewParts';

export function ClozePreview({ text }: { text: string }) {
  const { t } = useI18n();
  const variants = buildClozeVariants(text);
  const [selected, setSelected] = useState(0);
  const [answerShown, setAnswerShown] = useState(false);
  useEffect(() => {
    setSelected(0);
    setAnswerShown(false);
  }, [text]);

  if (variants.length === 0) {
    return (
      <p className="rounded-xl border border-warning/40 bg-warning/10 p-4 text-sm text-warning">
        {t('cardEditor.cloze.none')}
      </p>
    );
  }
  const position = Math.min(selected, variants.length - 1);
  const variant = variants[position];

  return (
    <div className="flex flex-col gap-4">
      <PreviewHeader
        title={t('cardEditor.previewTitle')}
        subtitle={t('cardEditor.cloze.previewVariant', {
          current: position + 1,
          total: variants.length,
        })}
      >
        <div className="flex flex-wrap gap-1">
          {variants.map((item, index) => (
            <Button
              key={item.number}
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
              c{item.number}
            </Button>
          ))}
        </div>
      </PreviewHeader>
      <div className="flex flex-col rounded-2xl border bg-card">
        <PreviewSection label={t('cardEditor.question')}>
          <ClozeQuestion question={variant.front} centered />
        </PreviewSection>
        {answerShown && (
          <PreviewSection label={t('cardEditor.answer')} accent className="border-t">
            <MarkdownContent content={variant.back} />
          </PreviewSection>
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

type ClozeEditorProps = Pick<CardEditorProps, 'mode' | 'front' | 'onFrontChange' | 'onBackChange'>;

export function ClozeEditor({ mode, front, onFrontChange, onBackChange }: ClozeEditorProps) {
  const { t } = useI18n();
  if (mode === 'preview') return <ClozePreview text={front} />;

  const count = buildClozeVariants(front).length;
  const next = nextClozeNumber(front);
  const status =
    count === 0
      ? t('cardEditor.cloze.none')
      : count === 1
        ? t('cardEditor.cloze.one')
        : t('cardEditor.cloze.many', { count });

  return (
    <section className="flex flex-col gap-3 rounded-2xl border p-4">
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="text-sm font-semibold">{t('cardEditor.cloze.text')}</h3>
          <p className="text-xs text-muted-foreground">{t('cardEditor.cloze.help')}</p>
        </div>
        <span
          data-testid="cloze-status"
          className={cn(
            'shrink-0 rounded-full px-2.5 py-1 text-xs font-medium',
            count === 0 ? 'bg-warning/15 text-warning' : 'bg-brand/15 text-brand',
          )}
        >
          {status}
        </span>
      </div>
      <MarkdownTextarea
        value={front}
        onChange={(text) => {
          onFrontChange(text);
          onBackChange(text);
        }}
        rows={12}
        autoFocus
        placeholder={t('cardEditor.cloze.placeholder')}
        customWrapAction={{
          title: t('cardEditor.cloze.createDeletion'),
          label: t('cardEditor.cloze.button'),
          prefix: `{{c${next}::`,
          suffix: '}}',
          placeholder: t('cardEditor.cloze.selectionPlaceholder'),
        }}
      />
    </section>
  );
}
