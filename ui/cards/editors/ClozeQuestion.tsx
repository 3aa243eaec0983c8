import { cn } from '@/components/ui/cn';
import { MarkdownContent } from '../markdown';
import { normalizeGapMarkers, splitActiveSentence } from './clozeSentence';

export interface ClozeQuestionProps {
  /** The question text of one cloze card. */
  question: string;
  centered?: boolean;
}

/** The sentence holding the gap, boxed; the text around it small and dimmed. */
export function ClozeQuestion({ question, centered = false }: ClozeQuestionProps) {
  const { before, activeSentence, after } = splitActiveSentence(question);
  const dimmed = cn('text-sm text-muted-foreground', centered && 'text-center');
  return (
    <div className="flex flex-col gap-3">
      {before !== '' && <MarkdownContent content={before} className={dimmed} />}
      <div
        data-testid="cloze-active-sentence"
        className={cn(
          'rounded-xl border border-brand/30 border-l-[3px] border-l-brand bg-brand/10 px-4 py-3 font-semibold',
          centered && 'text-center',
        )}
      >
        <MarkdownContent content={normalizeGapMarkers(activeSentence)} />
      </div>
      {after !== '' && <MarkdownContent content={after} className={dimmed} />}
    </div>
  );
}
