// An image-occlusion note: one button per mask card, the image with the chosen mask marked, and
// the mask's label and hint as the solution.
import {
  normalizeOcclusionContent,
  OcclusionImage,
  parseMaskTemplateKey,
  useOcclusionImage,
} from '@/cards';
import { MarkdownContent } from '@/cards/markdown';
import { useI18n } from '@/i18n/I18nProvider';
import {
  PreviewBox,
  useChoiceForItem,
  VariantsFrame,
  type LearningItemPreviewProps,
} from './previewParts';

export function OcclusionItemPreview({ item, ...frame }: LearningItemPreviewProps) {
  const { t } = useI18n();
  const content = normalizeOcclusionContent(item.representative.noteContent);
  const { source } = useOcclusionImage(content.imageAssetId, null);
  const [chosenMaskId, setChosenMaskId] = useChoiceForItem<string | null>(
    item.id,
    content.masks[0]?.id ?? null,
  );
  const shown = content.masks.find((mask) => mask.id === chosenMaskId) ?? content.masks[0];

  return (
    <VariantsFrame
      {...frame}
      badge={{
        one: 'decks.learningItem.imageOcclusionOne',
        many: 'decks.learningItem.imageOcclusionMany',
      }}
      hint={t('decks.learningItem.imageOcclusionVariantHint')}
      variants={item.cards.map((card, index) => {
        const maskId = parseMaskTemplateKey(card.templateKey);
        return {
          key: card.id,
          label: index + 1,
          chosen: maskId !== null && maskId === chosenMaskId,
          onChoose: () => setChosenMaskId(maskId),
        };
      })}
    >
      {content.prompt !== '' && <MarkdownContent content={content.prompt} />}
      {source !== '' && (
        <OcclusionImage
          source={source}
          masks={content.masks}
          activeMaskId={shown?.id ?? null}
          mode={content.mode}
          state="overview"
        />
      )}
      {shown && (
        <PreviewBox label={t('decks.learningItem.solution')}>
          <span data-testid="occlusion-solution" className="font-semibold">
            {shown.label}
          </span>
          {shown.hint && <span className="text-sm text-muted-foreground">{shown.hint}</span>}
        </PreviewBox>
      )}
    </VariantsFrame>
  );
}
