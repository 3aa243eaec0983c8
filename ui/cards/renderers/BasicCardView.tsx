// Basic and reverse cards: the front, and with the answer the back below a dividing line.
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { MarkdownContent, usePreparedMarkdown } from '../markdown';
import { MediaGallery } from '../media/MediaImage';
import { CardPanel, SectionLabel } from './cardParts';
import type { CardViewProps } from './cardViewProps';

/** A line that starts, after optional white space, with three backticks. */
export function hasFencedCodeBlock(text: string): boolean {
  return /^[^\S\r\n]*```/m.test(text);
}

export function BasicCardView({ card, revealed }: CardViewProps) {
  const { t } = useI18n();
  // The answer is parsed while the question is shown, so that the reveal draws it at once.
  usePreparedMarkdown(revealed ? '' : card.back);

  if (!revealed) {
    return (
      <CardPanel className="min-h-[360px]">
        <div className="flex min-h-[280px] flex-col">
          <SectionLabel>{t('reviewSession.question')}</SectionLabel>
          <div className="mx-auto flex w-full max-w-3xl flex-1 flex-col items-center justify-center gap-4">
            <MarkdownContent content={card.front} className="text-center text-xl font-semibold" />
            <MediaGallery media={card.frontMedia} />
          </div>
        </div>
      </CardPanel>
    );
  }

  // Code on the back needs its full height; the fixed grid would squeeze it into a scroll box.
  const stacked = hasFencedCodeBlock(card.back);
  const question = (
    <section
      data-testid="basic-question"
      className={cn('flex flex-col gap-3', !stacked && 'justify-center')}
    >
      <SectionLabel>{t('reviewSession.question')}</SectionLabel>
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-3">
        <MarkdownContent content={card.front} className="text-center text-lg font-semibold" />
        <MediaGallery media={card.frontMedia} />
      </div>
    </section>
  );
  const answer = (
    <section
      data-testid="basic-answer"
      className={cn(
        'flex flex-col gap-3 border-t pt-6',
        // Taller than its row, the answer scrolls within it: its row's share of the grid is
        // reckoned from this height, so a long answer can neither stretch the question's row
        // (two thirds of the answer's) nor push itself below the window. Centred only while it
        // fits, so that its top stays reachable; its scrollbar's room is kept, so that the bar
        // coming does not make the window lay a long answer out twice.
        !stacked &&
          'max-h-[max(180px,calc(60vh-15rem))] justify-center-safe overflow-y-auto [scrollbar-gutter:stable_both-edges]',
      )}
    >
      <SectionLabel accent>{t('reviewSession.answer')}</SectionLabel>
      <div className="mx-auto flex w-full max-w-3xl flex-col gap-3">
        <MarkdownContent content={card.back} className="text-lg font-semibold" />
        <MediaGallery media={card.backMedia} />
      </div>
    </section>
  );

  if (stacked) {
    return (
      <CardPanel>
        <div data-layout="stacked" className="flex flex-col gap-6">
          {question}
          {answer}
        </div>
      </CardPanel>
    );
  }
  return (
    <CardPanel className="min-h-[clamp(390px,55vh,500px)]">
      <div
        data-layout="grid"
        className="grid min-h-[310px] grid-rows-[minmax(110px,2fr)_minmax(180px,3fr)] gap-6"
      >
        {question}
        {answer}
      </div>
    </CardPanel>
  );
}
