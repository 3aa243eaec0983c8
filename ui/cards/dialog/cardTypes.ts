// The picker's texts of every note type, in the picker's order; what each type brings to the screens is
// in noteTypeRegistry.ts.
import type { TranslationKey } from '@/i18n/translate';
import { CARD_TYPES, type NoteType } from '../noteTypes';

export interface CardTypeDefinition {
  id: NoteType;
  /** Fixed English texts of the registry; the picker shows the translated ones. */
  label: string;
  description: string;
  capabilities: readonly string[];
  /** An unavailable type is listed but cannot be chosen. */
  available: boolean;
}

const CARD_TYPE_DEFINITIONS = Object.freeze({
  basic: {
    label: 'Question & Answer',
    description: 'Classic card with a question and answer.',
    capabilities: ['text', 'media'],
    available: true,
  },
  'typed-recall': {
    label: 'Typed Recall',
    description: 'Type the answer and compare it afterwards.',
    capabilities: ['text', 'media', 'typed-answer'],
    available: true,
  },
  cloze: {
    label: 'Cloze',
    description: 'Hide one or more parts of the text for recall.',
    capabilities: ['text', 'multi-card'],
    available: true,
  },
  'image-occlusion': {
    label: 'Image Occlusion',
    description: 'Hide marked areas of an image while studying.',
    capabilities: ['media', 'image-mask', 'multi-card'],
    available: true,
  },
  reverse: {
    label: 'Bidirectional',
    description: 'Create cards for both directions from one knowledge entry.',
    capabilities: ['text', 'multi-card'],
    available: true,
  },
  'multiple-choice': {
    label: 'Multiple Choice',
    description: 'Choose one or more answers from predefined options.',
    capabilities: ['text', 'choices'],
    available: true,
  },
} satisfies Record<NoteType, Omit<CardTypeDefinition, 'id'>>);

/** Every note type in the picker's order (the order of CARD_TYPES). */
export const cardTypeDefinitions: readonly CardTypeDefinition[] = Object.freeze(
  CARD_TYPES.map((id) => ({ id, ...CARD_TYPE_DEFINITIONS[id] })),
);

export const CARD_TYPE_TEXT_KEYS = Object.freeze({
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
} satisfies Record<NoteType, { label: TranslationKey; description: TranslationKey }>);
