// A displayable source for an occlusion image: the file just picked, or the note's stored image.
import { useEffect, useState } from 'react';
import { readMediaFile } from '@/data/imageFiles';
import { loadNoteMedia } from './noteMedia';

export interface OcclusionImageSource {
  /** An object URL, or empty while there is none. */
  source: string;
  loading: boolean;
  error: boolean;
}

export const IMAGE_ASSET_NOT_FOUND = 'Image asset not found.';

const NONE: OcclusionImageSource = { source: '', loading: false, error: false };

/** A picked file wins over the stored image; a result for earlier inputs is dropped. */
export function useOcclusionImage(
  imageAssetId: string,
  pendingFile: File | null,
): OcclusionImageSource {
  const [image, setImage] = useState<OcclusionImageSource>(NONE);

  useEffect(() => {
    let current = true;
    let made: string | null = null;
    const show = (url: string) => {
      made = url;
      setImage({ source: url, loading: false, error: false });
    };

    if (pendingFile) {
      show(URL.createObjectURL(pendingFile));
    } else if (imageAssetId === '') {
      setImage(NONE);
    } else {
      setImage({ source: '', loading: true, error: false });
      void (async () => {
        try {
          const media = await loadNoteMedia(imageAssetId);
          if (!media) throw new Error(IMAGE_ASSET_NOT_FOUND);
          const bytes = await readMediaFile(media.relativePath);
          if (!current) return;
          const blob = new Blob([bytes as Uint8Array<ArrayBuffer>], { type: media.mimeType });
          show(URL.createObjectURL(blob));
        } catch (error) {
          if (!current) return;
          console.error('[KORVAN Dedod] Image-Occlusion-Bild konnte nicht geladen werden:', error);
          setImage({ source: '', loading: false, error: true });
        }
      })();
    }

    return () => {
      current = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [imageAssetId, pendingFile]);

  return image;
}
