// The cloze note's editor: the text with a gap button that takes the next free number, and a
// preview of every card the text makes.
import { useEffect } from 'react';
import { useI18n } from '@/i18n/I18nProvider';
import { buildClozeVariants, clozeNumbers } from '../cloze';
import { MarkdownContent, MarkdownTextarea } from '../markdown';
import { ClozeQuestion } from './ClozeQuestion';
import type { CardEditorProps } from './editorProps';
import { CardCountBadge, PreviewNotice, PreviewSection, SectionHeader } from './previewParts';
import { usePreviewCursor } from './usePreviewCursor';
import { VariantPreview } from './VariantPreview';

export function ClozePreview({ text }: { text: string }) {
  const { t } = useI18n();
  const variants = buildClozeVariants(text);
  const cursor = usePreviewCursor(variants.length);
  const { reset } = cursor;
  useEffect(() => reset(), [text, reset]);

  if (variants.length === 0) return <PreviewNotice>{t('cardEditor.cloze.none')}</PreviewNotice>;
  const { position, answerShown } = cursor;
  const variant = variants[position];

  return (
    <VariantPreview
      subtitle={t('cardEditor.cloze.previewVariant', {
        current: position + 1,
        total: variants.length,
      })}
      cards={variants.map((item) => ({ key: item.number, label: `c${item.number}` }))}
      cursor={cursor}
    >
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
    </VariantPreview>
  );
}

type ClozeEditorProps = Pick<CardEditorProps, 'mode' | 'front' | 'onFrontChange' | 'onBackChange'>;

export function ClozeEditor({ mode, front, onFrontChange, onBackChange }: ClozeEditorProps) {
  const { t } = useI18n();
  if (mode === 'preview') return <ClozePreview text={front} />;

  // One pass over the text per key: the numbers give both the card count and the next gap's
  // number, without building every card as the preview does.
  const numbers = clozeNumbers(front.trim());
  const count = numbers.length;
  const next = count === 0 ? 1 : Math.max(...numbers) + 1;
  const status =
    count === 0
      ? t('cardEditor.cloze.none')
      : count === 1
        ? t('cardEditor.cloze.one')
        : t('cardEditor.cloze.many', { count });

  return (
    <section className="flex flex-col gap-3 rounded-2xl border p-4">
      <SectionHeader title={t('cardEditor.cloze.text')} subtitle={t('cardEditor.cloze.help')}>
        <CardCountBadge count={count} testId="cloze-status">
          {status}
        </CardCountBadge>
      </SectionHeader>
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
