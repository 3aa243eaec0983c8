// The reverse note's editor: sides A and B, from which the note makes a card each way.
import { ArrowLeftRight } from 'lucide-react';
import { useI18n } from '@/i18n/I18nProvider';
import { MarkdownContent, MarkdownTextarea } from '../markdown';
import type { CardEditorProps } from './editorProps';
import { FieldLabel, SectionHeader } from './previewParts';

export interface ReverseDirectionCardProps {
  label: string;
  question: string;
  answer: string;
}

export function ReverseDirectionCard({ label, question, answer }: ReverseDirectionCardProps) {
  const { t } = useI18n();
  return (
    <section
      aria-label={label}
      className="flex min-w-0 flex-col gap-3 rounded-2xl border bg-card p-4"
    >
      <p className="flex items-center gap-2 text-sm font-semibold">
        <ArrowLeftRight className="size-4 text-brand" />
        {label}
      </p>
      <div className="flex flex-col gap-2 rounded-xl border p-3">
        <FieldLabel>{t('cardEditor.question')}</FieldLabel>
        <MarkdownContent content={question} />
      </div>
      <div className="flex flex-col gap-2 rounded-xl border border-brand/30 bg-brand/10 p-3">
        <FieldLabel accent>{t('cardEditor.answer')}</FieldLabel>
        <MarkdownContent content={answer} />
      </div>
    </section>
  );
}

export function ReversePreview({ sideA, sideB }: { sideA: string; sideB: string }) {
  const { t } = useI18n();
  return (
    <div className="flex flex-col gap-4">
      <SectionHeader
        title={t('cardEditor.previewTitle')}
        subtitle={t('cardEditor.reverse.previewHint')}
      />
      <div className="grid gap-4 md:grid-cols-2">
        <ReverseDirectionCard
          label={t('cardEditor.reverse.aToB')}
          question={sideA}
          answer={sideB}
        />
        <ReverseDirectionCard
          label={t('cardEditor.reverse.bToA')}
          question={sideB}
          answer={sideA}
        />
      </div>
    </div>
  );
}

type ReverseEditorProps = Pick<
  CardEditorProps,
  'mode' | 'front' | 'back' | 'onFrontChange' | 'onBackChange'
>;

export function ReverseEditor({
  mode,
  front,
  back,
  onFrontChange,
  onBackChange,
}: ReverseEditorProps) {
  const { t } = useI18n();
  if (mode === 'preview') return <ReversePreview sideA={front} sideB={back} />;
  return (
    <section className="flex flex-col gap-4 rounded-2xl border p-4">
      <div className="flex items-start justify-between gap-3">
        <div className="min-w-0">
          <h3 className="flex items-center gap-2 text-sm font-semibold">
            <ArrowLeftRight className="size-4 text-brand" />
            {t('cardEditor.reverse.title')}
          </h3>
          <p className="text-xs text-muted-foreground">{t('cardEditor.reverse.help')}</p>
        </div>
        <span className="shrink-0 rounded-full bg-brand/15 px-2.5 py-1 text-xs font-medium text-brand">
          {t('cardEditor.reverse.twoCards')}
        </span>
      </div>
      <div className="grid gap-4 xl:grid-cols-2">
        <div className="flex min-w-0 flex-col gap-2">
          <FieldLabel>{t('cardEditor.reverse.sideA')}</FieldLabel>
          <MarkdownTextarea
            value={front}
            onChange={onFrontChange}
            rows={8}
            autoFocus
            placeholder={t('cardEditor.reverse.sideAPlaceholder')}
          />
        </div>
        <div className="flex min-w-0 flex-col gap-2">
          <FieldLabel accent>{t('cardEditor.reverse.sideB')}</FieldLabel>
          <MarkdownTextarea
            value={back}
            onChange={onBackChange}
            rows={8}
            placeholder={t('cardEditor.reverse.sideBPlaceholder')}
          />
        </div>
      </div>
    </section>
  );
}
