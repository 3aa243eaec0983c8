// A cloze note: one button per gap card, the chosen card's question with its active sentence,
// and the answers of its gap.
import {
  ClozeQuestion,
  clozeAnswers,
  parseClozeTemplateKey,
  readClozeText,
  type NoteCard,
} from '@/cards';
import { MarkdownContent } from '@/cards/markdown';
import { useI18n } from '@/i18n/I18nProvider';
import { sortCardsByClozeNumber } from '../learningItems';
import {
  PreviewBox,
  useChoiceForItem,
  VariantsFrame,
  type LearningItemPreviewProps,
} from './previewParts';

export function ClozeItemPreview({ item, ...frame }: LearningItemPreviewProps) {
  const { t } = useI18n();
  const ordered = sortCardsByClozeNumber(item);
  const [chosenId, setChosenId] = useChoiceForItem<string | null>(item.id, ordered[0]?.id ?? null);
  const chosen: NoteCard = ordered.find((card) => card.id === chosenId) ?? ordered[0];
  const number = parseClozeTemplateKey(chosen.templateKey) ?? 1;
  const text = readClozeText(item.representative.noteContent, item.representative.back);
  const answers = clozeAnswers(text, number);

  return (
    <VariantsFrame
      {...frame}
      badge={{ one: 'decks.learningItem.clozeOne', many: 'decks.learningItem.clozeMany' }}
      hint={t('decks.learningItem.variantHint')}
      variants={ordered.map((card) => {
        const cardNumber = parseClozeTemplateKey(card.templateKey);
        return {
          key: card.id,
          label: cardNumber === null ? 'c?' : `c${cardNumber}`,
          chosen: card.id === chosen.id,
          onChoose: () => setChosenId(card.id),
        };
      })}
    >
      <PreviewBox label={t('decks.learningItem.context')}>
        <ClozeQuestion question={chosen.front} />
        {answers.length > 0 && (
          <div className="mt-2 flex flex-col gap-2 border-t pt-3">
            <span className="text-xs font-semibold tracking-wide text-muted-foreground uppercase">
              {t('decks.learningItem.solution')}
            </span>
            {answers.map((answer, index) => (
              <MarkdownContent key={index} content={answer} className="font-semibold" />
            ))}
          </div>
        )}
      </PreviewBox>
    </VariantsFrame>
  );
}
