// The card type registry: which note types exist, in the picker's order, with their texts.
import type { TranslationKey } from '@/i18n/translate';
import type { NoteType } from '../noteTypes';

export interface CardTypeDefinition {
  id: NoteType;
  /** Fixed English texts of the registry; the picker shows the translated ones. */
  label: string;
  description: string;
  capabilities: readonly string[];
  /** An unavailable type is listed but cannot be chosen. */
  available: boolean;
}

export const cardTypeDefinitions: readonly CardTypeDefinition[] = Object.freeze([
  {
    id: 'basic',
    label: 'Question & Answer',
    description: 'Classic card with a question and answer.',
    capabilities: ['text', 'media'],
    available: true,
  },
  {
    id: 'typed-recall',
    label: 'Typed Recall',
    description: 'Type the answer and compare it afterwards.',
    capabilities: ['text', 'media', 'typed-answer'],
    available: true,
  },
  {
    id: 'cloze',
    label: 'Cloze',
    description: 'Hide one or more parts of the text for recall.',
    capabilities: ['text', 'multi-card'],
    available: true,
  },
  {
    id: 'image-occlusion',
    label: 'Image Occlusion',
    description: 'Hide marked areas of an image while studying.',
    capabilities: ['media', 'image-mask', 'multi-card'],
    available: true,
  },
  {
    id: 'reverse',
    label: 'Bidirectional',
    description: 'Create cards for both directions from one knowledge entry.',
    capabilities: ['text', 'multi-card'],
    available: true,
  },
  {
    id: 'multiple-choice',
    label: 'Multiple Choice',
    description: 'Choose one or more answers from predefined options.',
    capabilities: ['text', 'choices'],
    available: true,
  },
]);

export const CARD_TYPE_TEXT_KEYS: Readonly<
  Record<NoteType, { label: TranslationKey; description: TranslationKey }>
> = Object.freeze({
  basic: { label: 'cardTypes.basic.label', description: 'cardTypes.basic.description' },
  'typed-recall': {
    label: 'cardTypes.typedRecall.label',
    description: 'cardTypes.typedRecall.description',
  },
  cloze: { label: 'cardTypes.cloze.label', description: 'cardTypes.cloze.description' },
  'image-occlusion': {
    label: 'cardTypes.imageOcclusion.label',
    description: 'cardTypes.imageOcclusion.description',
  },
  reverse: { label: 'cardTypes.reverse.label', description: 'cardTypes.reverse.description' },
  'multiple-choice': {
    label: 'cardTypes.multipleChoice.label',
    description: 'cardTypes.multipleChoice.description',
  },
});
