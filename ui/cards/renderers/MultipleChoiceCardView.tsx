// Multiple-choice cards: the options in a shuffled order to select, graded after the reveal.
// The grade is shown only; the rating stays the learner's.
import { Check, X } from 'lucide-react';
import { useState } from 'react';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { optionLetter } from '../editors/choiceEdits';
import { MarkdownContent } from '../markdown';
import {
  isMultipleChoiceAnswerCorrect,
  normalizeMultipleChoice,
  type MultipleChoiceContent,
  type MultipleChoiceOption,
} from '../multipleChoice';
import { CardPanel, SectionLabel } from './cardParts';
import type { CardViewProps } from './cardViewProps';
import { shuffleOptions } from './shuffleOptions';

export function MultipleChoiceCardView({ card, revealed }: CardViewProps) {
  const content = normalizeMultipleChoice(card.noteContent, card.front);
  // Another card, or changed options, draws a new order and clears the selection.
  const key = `${card.id}\n${JSON.stringify(content.options)}`;
  return <ChoiceCard key={key} content={content} revealed={revealed} />;
}

/** The selection after pressing an option: single mode keeps exactly it, multiple toggles it. */
export function selectOption(
  selected: ReadonlySet<string>,
  id: string,
  allowMultiple: boolean,
): Set<string> {
  if (!allowMultiple) return new Set([id]);
  const next = new Set(selected);
  if (next.has(id)) next.delete(id);
  else next.add(id);
  return next;
}

function ChoiceCard({ content, revealed }: { content: MultipleChoiceContent; revealed: boolean }) {
  const { t } = useI18n();
  const [shown] = useState(() => shuffleOptions(content.options));
  const [selected, setSelected] = useState<ReadonlySet<string>>(() => new Set());
  const multiple = content.allowMultiple;

  const press = (id: string) => {
    if (revealed) return;
    setSelected((current) => selectOption(current, id, multiple));
  };

  const correct = isMultipleChoiceAnswerCorrect(content, selected);
  const explanation = content.explanation.trim();

  return (
    <CardPanel className="p-8">
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-5">
        <div className="flex items-center justify-between gap-3">
          <SectionLabel>{t('reviewSession.question')}</SectionLabel>
          <span className="rounded-full border px-2.5 py-0.5 text-xs text-muted-foreground">
            {multiple
              ? t('reviewSession.multipleChoice.selectMultiple')
              : t('reviewSession.multipleChoice.selectOne')}
          </span>
        </div>
        <MarkdownContent content={content.prompt} className="text-lg font-semibold" />
        <div className="flex flex-col gap-3">
          {shown.map((option, position) => (
            <OptionButton
              key={option.id}
              option={option}
              letter={optionLetter(position)}
              multiple={multiple}
              selected={selected.has(option.id)}
              revealed={revealed}
              onPress={() => press(option.id)}
            />
          ))}
        </div>
        {revealed && (
          <div className="flex flex-col gap-3">
            <p
              data-testid="choice-result"
              data-result={correct ? 'correct' : 'incorrect'}
              className={cn(
                'rounded-xl border px-4 py-3 text-sm font-medium',
                correct
                  ? 'border-success/40 bg-success/10 text-success'
                  : 'border-destructive/40 bg-destructive/10 text-destructive',
              )}
            >
              {correct
                ? t('reviewSession.multipleChoice.correct')
                : t('reviewSession.multipleChoice.incorrect')}
            </p>
            {explanation !== '' && (
              <MarkdownContent
                content={content.explanation}
                className="text-sm leading-relaxed text-muted-foreground"
              />
            )}
          </div>
        )}
      </div>
    </CardPanel>
  );
}

type OptionLook = 'correct' | 'wrong' | 'selected' | 'neutral';

export function optionLook(correct: boolean, selected: boolean, revealed: boolean): OptionLook {
  if (revealed) {
    if (correct) return 'correct';
    if (selected) return 'wrong';
    return 'neutral';
  }
  return selected ? 'selected' : 'neutral';
}

const OPTION_LOOKS: Record<OptionLook, { button: string; marker: string }> = {
  correct: {
    button: 'border-success/50 bg-success/10',
    marker: 'border-success bg-success text-white',
  },
  wrong: {
    button: 'border-destructive/50 bg-destructive/10',
    marker: 'border-destructive bg-destructive text-white',
  },
  selected: {
    button: 'border-brand/55 bg-brand/10',
    marker: 'border-brand bg-brand text-brand-foreground',
  },
  neutral: { button: 'hover:bg-brand/5', marker: 'text-muted-foreground' },
};

function OptionButton({
  option,
  letter,
  multiple,
  selected,
  revealed,
  onPress,
}: {
  option: MultipleChoiceOption;
  letter: string;
  multiple: boolean;
  selected: boolean;
  revealed: boolean;
  onPress: () => void;
}) {
  const look = optionLook(option.correct, selected, revealed);
  const styles = OPTION_LOOKS[look];
  return (
    <button
      type="button"
      disabled={revealed}
      aria-pressed={selected}
      data-look={look}
      onClick={onPress}
      className={cn(
        'flex w-full items-center gap-3 rounded-xl border px-4 py-3 text-left transition-colors',
        styles.button,
      )}
    >
      <span
        className={cn(
          'flex size-7 shrink-0 items-center justify-center border text-xs font-semibold',
          multiple ? 'rounded-md' : 'rounded-full',
          styles.marker,
        )}
      >
        {look === 'correct' ? (
          <Check className="size-4" />
        ) : look === 'wrong' ? (
          <X className="size-4" />
        ) : (
          letter
        )}
      </span>
      <MarkdownContent content={option.text} className="flex-1 text-sm font-medium" />
    </button>
  );
}
