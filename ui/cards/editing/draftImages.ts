// A draft's images around one save: the picked files are written into the media folder before
// the note command, which names them in the note's own transaction; the removed ones go after
// it has committed. So a failed or killed save never leaves a card naming an image that is not
// there: what it wrote without a note is removed again, or at the next start.
import { removeMediaFile, saveCardImage, validateImageContent } from '@/data/imageFiles';
import { removeCardMedia } from '../cardRepository';
import type { CardMediaInput } from '../noteCalls';
import { newId } from '../noteTypes';
import type { CardEditorDraft } from './editorDraft';

/** Refuses the whole draft, before anything is written, when one picked file is no image. */
export async function validateDraftImages(
  draft: Pick<CardEditorDraft, 'frontFiles' | 'backFiles'>,
): Promise<void> {
  for (const file of [...draft.frontFiles, ...draft.backFiles]) await validateImageContent(file);
}

export interface StagedCardImages {
  /** The rows for the note command: front files, then back files, each side in picking order. */
  media: CardMediaInput[];
  /** Removes the written files again; never fails (failures are only logged). */
  cleanUp: () => Promise<void>;
}

/** Writes every picked file; when one cannot be written, the ones before it are removed. */
export async function stageCardImages(
  draft: Pick<CardEditorDraft, 'frontFiles' | 'backFiles'>,
): Promise<StagedCardImages> {
  const media: CardMediaInput[] = [];
  const cleanUp = async () => {
    await Promise.all(media.map((image) => removeMediaFile(image.relativePath)));
  };
  const sides: Array<[CardMediaInput['side'], readonly File[]]> = [
    ['front', draft.frontFiles],
    ['back', draft.backFiles],
  ];
  try {
    for (const [side, files] of sides) {
      for (const file of files) {
        const stored = await saveCardImage(file);
        media.push({
          id: newId(),
          side,
          relativePath: stored.relativePath,
          mimeType: stored.mimeType,
          originalName: file.name,
        });
      }
    }
  } catch (error) {
    await cleanUp();
    throw error;
  }
  return { media, cleanUp };
}

/**
 * Removes the images the draft took off its card, once the note is saved: the save stands
 * either way, so a failure is logged and the image stays on the card.
 */
export async function removeDraftMedia(
  draft: Pick<CardEditorDraft, 'removedMedia'>,
): Promise<void> {
  await Promise.all(
    draft.removedMedia.map((media) =>
      removeCardMedia(media).catch((error: unknown) => {
        console.warn('[KORVAN Dedod] Image could not be removed from the card:', media.id, error);
      }),
    ),
  );
}
