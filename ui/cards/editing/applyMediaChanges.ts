// Storing a draft's image changes on a card, and remembering what one editor has stored
// already, so that a save repeated after a failure half-way writes nothing twice.
import { validateImageContent } from '@/data/imageFiles';
import { addCardMedia, removeCardMedia, type CardSide } from '../cardRepository';
import type { CardEditorDraft } from './editorDraft';

/**
 * What the saves of one editor have written so far. Picked files are known by identity: a file
 * chosen again in the browser is a new object, so it is stored again, as it should be.
 */
export class SavedMediaLedger {
  private readonly stored = new WeakMap<File, Map<string, number>>();
  private readonly removed = new Set<string>();

  /** How many times `file` went to the side `side` of card `cardId`. */
  storedCount(file: File, cardId: string, side: CardSide): number {
    return this.stored.get(file)?.get(`${cardId}:${side}`) ?? 0;
  }

  markStored(file: File, cardId: string, side: CardSide): void {
    const counts = this.stored.get(file) ?? new Map<string, number>();
    const key = `${cardId}:${side}`;
    counts.set(key, (counts.get(key) ?? 0) + 1);
    this.stored.set(file, counts);
  }

  wasRemoved(mediaId: string): boolean {
    return this.removed.has(mediaId);
  }

  markRemoved(mediaId: string): void {
    this.removed.add(mediaId);
  }
}

/** Refuses the whole draft, before anything is written, when one picked file is no image. */
export async function validateDraftImages(
  draft: Pick<CardEditorDraft, 'frontFiles' | 'backFiles'>,
): Promise<void> {
  for (const file of [...draft.frontFiles, ...draft.backFiles]) await validateImageContent(file);
}

/**
 * Removes the draft's removed images (together), then adds its picked files one after another,
 * front files first, each side in picking order: every addition reads the side's last order
 * number. With a ledger, what an earlier attempt wrote is skipped; a file picked twice is stored
 * twice.
 */
export async function applyMediaChanges(
  cardId: string,
  draft: Pick<CardEditorDraft, 'frontFiles' | 'backFiles' | 'removedMedia'>,
  ledger: SavedMediaLedger = new SavedMediaLedger(),
): Promise<void> {
  await Promise.all(
    draft.removedMedia
      .filter((media) => !ledger.wasRemoved(media.id))
      .map(async (media) => {
        await removeCardMedia(media);
        ledger.markRemoved(media.id);
      }),
  );
  const sides: Array<[CardSide, readonly File[]]> = [
    ['front', draft.frontFiles],
    ['back', draft.backFiles],
  ];
  for (const [side, files] of sides) {
    const seen = new Map<File, number>();
    for (const file of files) {
      const occurrence = (seen.get(file) ?? 0) + 1;
      seen.set(file, occurrence);
      if (ledger.storedCount(file, cardId, side) >= occurrence) continue;
      await addCardMedia(cardId, side, file);
      ledger.markStored(file, cardId, side);
    }
  }
}
