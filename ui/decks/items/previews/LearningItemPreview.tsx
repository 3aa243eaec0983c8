// The preview of the selected learning item, one layout per note type. The record must name
// every note type (the compiler checks it), so a new type cannot fall through to another's layout.
import { memo, type ComponentType } from 'react';
import type { NoteType } from '@/cards';
import { CardItemPreview } from './CardItemPreview';
import { ClozeItemPreview } from './ClozeItemPreview';
import { MultipleChoiceItemPreview } from './MultipleChoiceItemPreview';
import { OcclusionItemPreview } from './OcclusionItemPreview';
import type { LearningItemPreviewProps } from './previewParts';
import { ReverseItemPreview } from './ReverseItemPreview';

export type { LearningItemPreviewProps } from './previewParts';

/** A single-card note: its one card with its two sides. */
function SingleCardItemPreview({
  item,
  itemNumber,
  totalItems,
  ...actions
}: LearningItemPreviewProps) {
  return (
    <CardItemPreview
      card={item.representative}
      cardNumber={itemNumber}
      totalCards={totalItems}
      {...actions}
    />
  );
}

export const ITEM_PREVIEWS = Object.freeze({
  basic: SingleCardItemPreview,
  'typed-recall': SingleCardItemPreview,
  cloze: ClozeItemPreview,
  'image-occlusion': OcclusionItemPreview,
  reverse: ReverseItemPreview,
  'multiple-choice': MultipleChoiceItemPreview,
} satisfies Record<NoteType, ComponentType<LearningItemPreviewProps>>);

export const LearningItemPreview = memo(function LearningItemPreview(
  props: LearningItemPreviewProps,
) {
  const Preview = ITEM_PREVIEWS[props.item.type];
  return <Preview {...props} />;
});
