// A two-sided note: both directions, side by side on wide windows.
import { ArrowLeftRight, Layers } from 'lucide-react';
import { readReverseContent } from '@/cards';
import { MarkdownContent } from '@/cards/markdown';
import { useI18n } from '@/i18n/I18nProvider';
import { PreviewFrame, TypeBadge, type LearningItemPreviewProps } from './previewParts';

export interface ReverseDirectionPanelProps {
  title: string;
  question: string;
  answer: string;
}

export function ReverseDirectionPanel({ title, question, answer }: ReverseDirectionPanelProps) {
  const { t } = useI18n();
  return (
    <section className="flex flex-col gap-3 rounded-2xl border bg-card p-4">
      <div className="flex items-center gap-2 text-sm font-semibold">
        <ArrowLeftRight className="size-4 text-brand" />
        {title}
      </div>
      <span className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">
        {t('cardEditor.question')}
      </span>
      <MarkdownContent content={question} />
      <div className="border-t" />
      <span className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">
        {t('cardEditor.answer')}
      </span>
      <MarkdownContent content={answer} />
    </section>
  );
}

export function ReverseItemPreview({ item, ...frame }: LearningItemPreviewProps) {
  const { t } = useI18n();
  const { representative } = item;
  const { sideA, sideB } = readReverseContent(
    representative.noteContent,
    representative.front,
    representative.back,
  );
  return (
    <PreviewFrame
      {...frame}
      badge={<TypeBadge icon={Layers}>{t('decks.learningItem.reverseTwo')}</TypeBadge>}
    >
      <div className="grid gap-4 xl:grid-cols-2">
        <ReverseDirectionPanel
          title={t('cardEditor.reverse.aToB')}
          question={sideA}
          answer={sideB}
        />
        <ReverseDirectionPanel
          title={t('cardEditor.reverse.bToA')}
          question={sideB}
          answer={sideA}
        />
      </div>
    </PreviewFrame>
  );
}
