// Cloze cards: the sentence with the gap, and with the answer the solution and the whole text.
import { useI18n } from '@/i18n/I18nProvider';
import { clozeAnswers, parseClozeTemplateKey, readClozeText } from '../cloze';
import { ClozeQuestion } from '../editors/ClozeQuestion';
import { MarkdownContent } from '../markdown';
import { CardPanel, SectionLabel } from './cardParts';
import type { CardViewProps } from './cardViewProps';

/** The answers of the card's gap number, each its own paragraph; empty for a key without one. */
export function clozeSolution(templateKey: string, noteContent: unknown, back: string): string {
  const number = parseClozeTemplateKey(templateKey);
  if (number === null) return '';
  return clozeAnswers(readClozeText(noteContent, back), number).join('\n\n');
}

export function ClozeCardView({ card, revealed }: CardViewProps) {
  const { t } = useI18n();

  if (!revealed) {
    return (
      <CardPanel className="min-h-[380px]">
        <section className="flex min-h-[300px] flex-col">
          <SectionLabel>{t('reviewSession.question')}</SectionLabel>
          <div className="mx-auto flex w-full max-w-3xl flex-1 flex-col justify-center py-6">
            <ClozeQuestion question={card.front} centered />
          </div>
        </section>
      </CardPanel>
    );
  }

  const solution = clozeSolution(card.templateKey, card.noteContent, card.back);
  return (
    <CardPanel className="min-h-[clamp(430px,59vh,560px)]">
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-6">
        <section className="flex flex-col gap-5">
          <SectionLabel>{t('reviewSession.question')}</SectionLabel>
          <ClozeQuestion question={card.front} />
        </section>
        {solution !== '' && (
          <section
            data-testid="cloze-solution"
            className="flex flex-col gap-2 rounded-xl border border-brand/30 bg-brand/10 p-5"
          >
            <SectionLabel accent>{t('reviewSession.cloze.solution')}</SectionLabel>
            <MarkdownContent content={solution} className="text-lg font-semibold" />
          </section>
        )}
        <section className="flex flex-col gap-2 border-t pt-6">
          <SectionLabel accent>{t('reviewSession.answer')}</SectionLabel>
          <MarkdownContent content={card.back} className="text-lg font-semibold" />
        </section>
      </div>
    </CardPanel>
  );
}
