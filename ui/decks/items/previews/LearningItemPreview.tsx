// The preview of the selected learning item, one layout per note type.
import { memo } from 'react';
import { CardItemPreview } from './CardItemPreview';
import { ClozeItemPreview } from './ClozeItemPreview';
import { MultipleChoiceItemPreview } from './MultipleChoiceItemPreview';
import { OcclusionItemPreview } from './OcclusionItemPreview';
import type { LearningItemPreviewProps } from './previewParts';
import { ReverseItemPreview } from './ReverseItemPreview';

export type { LearningItemPreviewProps } from './previewParts';

export const LearningItemPreview = memo(function LearningItemPreview(
  props: LearningItemPreviewProps,
) {
  switch (props.item.type) {
    case 'cloze':
      return <ClozeItemPreview {...props} />;
    case 'image-occlusion':
      return <OcclusionItemPreview {...props} />;
    case 'reverse':
      return <ReverseItemPreview {...props} />;
    case 'multiple-choice':
      return <MultipleChoiceItemPreview {...props} />;
    default: {
      const { item, itemNumber, totalItems, ...actions } = props;
      return (
        <CardItemPreview
          card={item.representative}
          cardNumber={itemNumber}
          totalCards={totalItems}
          {...actions}
        />
      );
    }
  }
});
