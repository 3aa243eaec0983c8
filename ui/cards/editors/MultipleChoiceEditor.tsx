// The multiple-choice note's editor: question, 2 to 8 options with their correct flags, the
// answer mode and an explanation. The draft text is the content as JSON; every edit writes it
// back whole.
import { Check, Plus, Trash2 } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { MarkdownContent, MarkdownTextarea } from '../markdown';
import {
  correctOptions,
  parseMultipleChoice,
  serializeMultipleChoice,
  type MultipleChoiceContent,
} from '../multipleChoice';
import { ChoiceOptionList } from './ChoiceOptionList';
import {
  addOption,
  MAX_CHOICE_OPTIONS,
  MIN_CHOICE_OPTIONS,
  optionLetter,
  removeOption,
  setAllowMultiple,
  setOptionText,
  toggleCorrect,
} from './choiceEdits';
import type { CardEditorProps } from './editorProps';
import { FieldLabel, SectionHeader } from './previewParts';

export function MultipleChoicePreview({ content }: { content: MultipleChoiceContent }) {
  const { t } = useI18n();
  const explanation = content.explanation.trim();
  return (
    <div className="flex flex-col gap-4">
      <SectionHeader
        title={t('cardEditor.previewTitle')}
        subtitle={t(
          content.allowMultiple
            ? 'cardEditor.multipleChoice.multipleHint'
            : 'cardEditor.multipleChoice.singleHint',
        )}
      />
      <div className="flex flex-col gap-4 rounded-2xl border bg-card p-5">
        <MarkdownContent content={content.prompt} />
        <ChoiceOptionList content={content} showCorrect />
        {explanation !== '' && (
          <section className="flex flex-col gap-2 border-t pt-4">
            <FieldLabel>{t('cardEditor.multipleChoice.explanation')}</FieldLabel>
            <MarkdownContent content={content.explanation} />
          </section>
        )}
      </div>
    </div>
  );
}

function ModeChoice({
  active,
  title,
  hint,
  onClick,
}: {
  active: boolean;
  title: string;
  hint: string;
  onClick: () => void;
}) {
  return (
    <button
      type="button"
      aria-pressed={active}
      onClick={onClick}
      className={cn(
        'flex flex-col gap-0.5 rounded-xl border px-3 py-2 text-left text-sm',
        active ? 'border-brand bg-brand/10 text-brand' : 'hover:bg-muted/50',
      )}
    >
      <span className="font-medium">{title}</span>
      <span className="text-xs text-muted-foreground">{hint}</span>
    </button>
  );
}

type MultipleChoiceEditorProps = Pick<
  CardEditorProps,
  'mode' | 'front' | 'onFrontChange' | 'onBackChange'
>;

export function MultipleChoiceEditor({
  mode,
  front,
  onFrontChange,
  onBackChange,
}: MultipleChoiceEditorProps) {
  const { t } = useI18n();
  const content = parseMultipleChoice(front);
  if (mode === 'preview') return <MultipleChoicePreview content={content} />;

  const write = (next: MultipleChoiceContent) => {
    const text = serializeMultipleChoice(next);
    onFrontChange(text);
    onBackChange(text);
  };
  const count = content.options.length;
  const correctLabel = t('cardEditor.multipleChoice.correctAnswer');
  const deleteLabel = t('cardEditor.multipleChoice.deleteAnswer');

  return (
    <div className="grid gap-4 xl:grid-cols-[minmax(0,1fr)_300px]">
      <section className="flex min-w-0 flex-col gap-4 rounded-2xl border p-4">
        <SectionHeader
          title={t('cardEditor.multipleChoice.title')}
          subtitle={t('cardEditor.multipleChoice.help')}
        >
          <span className="shrink-0 rounded-full bg-brand/15 px-2.5 py-1 text-xs font-medium text-brand">
            {t('cardEditor.multipleChoice.optionCount', { count })}
          </span>
        </SectionHeader>
        <div className="flex flex-col gap-2">
          <FieldLabel>{t('cardEditor.multipleChoice.question')}</FieldLabel>
          <MarkdownTextarea
            value={content.prompt}
            onChange={(prompt) => write({ ...content, prompt })}
            rows={5}
            autoFocus
            placeholder={t('cardEditor.multipleChoice.questionPlaceholder')}
          />
        </div>
        <div className="flex items-end justify-between gap-3">
          <div>
            <FieldLabel>{t('cardEditor.multipleChoice.answers')}</FieldLabel>
            <p className="text-xs text-muted-foreground">
              {t('cardEditor.multipleChoice.markCorrect')}
            </p>
          </div>
          <Button
            type="button"
            variant="outline"
            size="sm"
            disabled={count >= MAX_CHOICE_OPTIONS}
            onClick={() => write(addOption(content))}
          >
            <Plus data-icon="inline-start" />
            {t('cardEditor.multipleChoice.addAnswer')}
          </Button>
        </div>
        <ul className="flex flex-col gap-2">
          {content.options.map((option, index) => (
            <li
              key={option.id}
              className={cn(
                'flex items-center gap-2 rounded-xl border p-2',
                option.correct && 'border-success/40 bg-success/10',
              )}
            >
              <button
                type="button"
                aria-label={correctLabel}
                aria-pressed={option.correct}
                title={correctLabel}
                onClick={() => write(toggleCorrect(content, option.id))}
                className={cn(
                  'flex size-7 shrink-0 items-center justify-center border text-xs font-semibold',
                  content.allowMultiple ? 'rounded-md' : 'rounded-full',
                  option.correct
                    ? 'border-success bg-success text-white'
                    : 'text-muted-foreground hover:bg-muted',
                )}
              >
                {option.correct ? <Check className="size-4" /> : optionLetter(index)}
              </button>
              <input
                type="text"
                value={option.text}
                placeholder={t('cardEditor.multipleChoice.answerPlaceholder', {
                  number: index + 1,
                })}
                onChange={(event) => write(setOptionText(content, option.id, event.target.value))}
                className="h-8 min-w-0 flex-1 rounded-lg border bg-background px-2.5 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30"
              />
              <Button
                type="button"
                variant="ghost"
                size="icon-sm"
                aria-label={deleteLabel}
                title={deleteLabel}
                disabled={count <= MIN_CHOICE_OPTIONS}
                onClick={() => write(removeOption(content, option.id))}
              >
                <Trash2 />
              </Button>
            </li>
          ))}
        </ul>
        <div className="flex flex-col gap-2">
          <FieldLabel>{t('cardEditor.multipleChoice.explanationOptional')}</FieldLabel>
          <MarkdownTextarea
            value={content.explanation}
            onChange={(explanation) => write({ ...content, explanation })}
            rows={3}
            placeholder={t('cardEditor.multipleChoice.explanationPlaceholder')}
          />
        </div>
      </section>
      <aside className="flex flex-col gap-3 self-start rounded-2xl border p-4 xl:sticky xl:top-0">
        <h3 className="text-sm font-semibold">{t('cardEditor.multipleChoice.selectionMode')}</h3>
        <ModeChoice
          active={!content.allowMultiple}
          title={t('cardEditor.multipleChoice.singleMode')}
          hint={t('cardEditor.multipleChoice.singleModeHint')}
          onClick={() => write(setAllowMultiple(content, false))}
        />
        <ModeChoice
          active={content.allowMultiple}
          title={t('cardEditor.multipleChoice.multipleMode')}
          hint={t('cardEditor.multipleChoice.multipleModeHint')}
          onClick={() => write(setAllowMultiple(content, true))}
        />
        <p className="text-sm font-medium">
          {t('cardEditor.multipleChoice.correctCount', { count: correctOptions(content).length })}
        </p>
        <p className="text-xs text-muted-foreground">
          {t('cardEditor.multipleChoice.validationHint')}
        </p>
      </aside>
    </div>
  );
}
