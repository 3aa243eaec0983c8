// The preview of a note that makes several cards: a button for each card to pick the one shown,
// the card itself, and a button that turns it to its answer and back.
import { Eye } from 'lucide-react';
import type { ReactNode } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { SectionHeader } from './previewParts';
import type { PreviewCursor } from './usePreviewCursor';

export interface VariantPreviewProps {
  /** Which card of how many is shown. */
  subtitle: string;
  /** The picker's buttons, one per card in order. */
  cards: ReadonlyArray<{ key: string | number; label: string }>;
  cursor: PreviewCursor;
  /** The card at the cursor. */
  children: ReactNode;
}

export function VariantPreview({ subtitle, cards, cursor, children }: VariantPreviewProps) {
  const { t } = useI18n();
  const { position, answerShown } = cursor;
  return (
    <div className="flex flex-col gap-4">
      <SectionHeader title={t('cardEditor.previewTitle')} subtitle={subtitle}>
        <div className="flex flex-wrap gap-1">
          {cards.map((card, index) => (
            <Button
              key={card.key}
              type="button"
              size="xs"
              variant={index === position ? 'default' : 'outline'}
              aria-pressed={index === position}
              className={cn(index === position && 'bg-brand text-brand-foreground')}
              onClick={() => cursor.select(index)}
            >
              {card.label}
            </Button>
          ))}
        </div>
      </SectionHeader>
      {children}
      <Button
        type="button"
        size="lg"
        variant={answerShown ? 'outline' : 'default'}
        onClick={cursor.toggleAnswer}
      >
        <Eye data-icon="inline-start" />
        {answerShown ? t('cardEditor.viewQuestionAgain') : t('cardEditor.showAnswer')}
      </Button>
    </div>
  );
}
