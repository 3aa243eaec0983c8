import { Check } from 'lucide-react';
import { cn } from '@/components/ui/cn';
import { MarkdownContent } from '../markdown';
import type { MultipleChoiceContent } from '../multipleChoice';
import { optionLetter } from './choiceEdits';

export interface ChoiceOptionListProps {
  content: MultipleChoiceContent;
  /** Marks the correct options with a check in the success colour. */
  showCorrect: boolean;
}

/** The options with their letters A, B, C …, in content order. */
export function ChoiceOptionList({ content, showCorrect }: ChoiceOptionListProps) {
  return (
    <ul className="flex flex-col gap-2">
      {content.options.map((option, index) => {
        const marked = showCorrect && option.correct;
        return (
          <li
            key={option.id}
            data-correct={marked || undefined}
            className={cn(
              'flex items-start gap-3 rounded-xl border px-3 py-2',
              marked && 'border-success/40 bg-success/10',
            )}
          >
            <span
              aria-hidden={marked ? undefined : true}
              className={cn(
                'mt-1 flex size-6 shrink-0 items-center justify-center rounded-md border text-xs font-semibold',
                marked ? 'border-success bg-success text-white' : 'text-muted-foreground',
              )}
            >
              {marked ? <Check className="size-3.5" /> : optionLetter(index)}
            </span>
            <MarkdownContent content={option.text} className="min-w-0 flex-1" />
          </li>
        );
      })}
    </ul>
  );
}
