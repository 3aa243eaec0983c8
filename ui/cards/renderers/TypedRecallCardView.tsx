// Typed-recall cards: the learner types an answer, which is compared after the reveal. The
// comparison is shown only; the rating stays the learner's.
import { CircleCheck, CircleX } from 'lucide-react';
import { useState } from 'react';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { MarkdownContent, usePreparedMarkdown } from '../markdown';
import { MediaGallery } from '../media/MediaImage';
import { typedRecallSpec } from '../typedRecall';
import { CardPanel, SectionLabel } from './cardParts';
import type { CardViewProps } from './cardViewProps';
import { isTypedAnswerCorrect } from './typedAnswer';

export function TypedRecallCardView(props: CardViewProps) {
  // Another card starts with an empty field.
  return <TypedRecallCard key={props.card.id} {...props} />;
}

function TypedRecallCard({ card, revealed }: CardViewProps) {
  const { t } = useI18n();
  // The answer is parsed while the question is shown, so that the reveal draws it at once.
  usePreparedMarkdown(revealed ? '' : card.back);
  const [typed, setTyped] = useState('');
  const spec = typedRecallSpec(card.noteContent, card.back);
  const inputId = `typed-recall-${card.id}`;

  return (
    <CardPanel className={revealed ? 'min-h-[clamp(420px,58vh,540px)]' : 'min-h-[390px]'}>
      <section className="flex flex-col">
        <SectionLabel>{t('reviewSession.question')}</SectionLabel>
        <div className="mx-auto mt-7 flex w-full max-w-3xl flex-col items-center gap-4">
          <MarkdownContent content={card.front} className="text-center text-xl font-semibold" />
          <MediaGallery media={card.frontMedia} />
        </div>
      </section>

      <section className="mx-auto mt-8 flex w-full max-w-3xl flex-col gap-2 border-t pt-7">
        <SectionLabel accent htmlFor={inputId}>
          {t('reviewSession.typedRecall.inputLabel')}
        </SectionLabel>
        <input
          id={inputId}
          type="text"
          value={typed}
          onChange={(event) => setTyped(event.target.value)}
          placeholder={t('reviewSession.typedRecall.placeholder')}
          autoComplete="off"
          spellCheck={false}
          // The card asks for typing: the cursor waits in the field when the card appears.
          autoFocus={!revealed}
          disabled={revealed}
          className="h-12 w-full rounded-xl border bg-background px-4 text-base outline-none focus:border-brand disabled:opacity-80"
        />
        {!revealed && (
          <p className="text-sm text-muted-foreground">{t('reviewSession.typedRecall.hint')}</p>
        )}
      </section>

      {revealed && (
        <div className="mx-auto mt-6 flex w-full max-w-3xl flex-col gap-4">
          <TypedResult typed={typed} correct={isTypedAnswerCorrect(typed, spec)} />
          <div className="flex flex-col gap-2 rounded-xl border p-4">
            <SectionLabel accent>{t('reviewSession.typedRecall.expectedAnswer')}</SectionLabel>
            <MarkdownContent content={card.back} className="text-lg font-semibold" />
            <MediaGallery media={card.backMedia} />
          </div>
        </div>
      )}
    </CardPanel>
  );
}

function TypedResult({ typed, correct }: { typed: string; correct: boolean }) {
  const { t } = useI18n();
  if (typed.trim() === '') {
    return (
      <p
        data-testid="typed-result"
        data-result="empty"
        className="rounded-xl border bg-muted/50 px-4 py-3 text-sm text-muted-foreground"
      >
        {t('reviewSession.typedRecall.notEntered')}
      </p>
    );
  }
  const Icon = correct ? CircleCheck : CircleX;
  return (
    <p
      data-testid="typed-result"
      data-result={correct ? 'correct' : 'incorrect'}
      className={cn(
        'flex items-center gap-2 rounded-xl border px-4 py-3 text-sm font-medium',
        correct
          ? 'border-success/40 bg-success/10 text-success'
          : 'border-warning/40 bg-warning/10 text-warning',
      )}
    >
      <Icon className="size-4 shrink-0" />
      {correct ? t('reviewSession.typedRecall.correct') : t('reviewSession.typedRecall.incorrect')}
    </p>
  );
}
