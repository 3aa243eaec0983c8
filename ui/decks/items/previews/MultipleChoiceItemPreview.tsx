// A multiple-choice note: the question, the options with the correct ones marked, and the
// explanation when there is one.
import { ListChecks } from 'lucide-react';
import { ChoiceOptionList, normalizeMultipleChoice } from '@/cards';
import { MarkdownContent } from '@/cards/markdown';
import { useI18n } from '@/i18n/I18nProvider';
import { PreviewBox, PreviewFrame, TypeBadge, type LearningItemPreviewProps } from './previewParts';

export function MultipleChoiceItemPreview({ item, ...frame }: LearningItemPreviewProps) {
  const { t } = useI18n();
  const content = normalizeMultipleChoice(
    item.representative.noteContent,
    item.representative.front,
  );
  return (
    <PreviewFrame
      {...frame}
      badge={<TypeBadge icon={ListChecks}>{t('cardTypes.multipleChoice.label')}</TypeBadge>}
    >
      <PreviewBox label={t('cardEditor.multipleChoice.question')}>
        <MarkdownContent content={content.prompt} />
      </PreviewBox>
      <ChoiceOptionList content={content} showCorrect />
      {content.explanation.trim() !== '' && (
        <PreviewBox label={t('cardEditor.multipleChoice.explanation')}>
          <MarkdownContent content={content.explanation} />
        </PreviewBox>
      )}
    </PreviewFrame>
  );
}
