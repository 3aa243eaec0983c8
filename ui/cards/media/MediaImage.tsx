import { useEffect, useState } from 'react';
import { cn } from '@/components/ui/cn';
import { readMediaFile } from '@/data/imageFiles';
import type { CardMedia } from '../cardRepository';
import { useObjectUrl } from './useObjectUrl';

export interface MediaImageProps {
  media: CardMedia;
  className?: string;
}

/** One stored card image, read from the storage root; a pulsing block until it is there. */
export function MediaImage({ media, className }: MediaImageProps) {
  const { id, relativePath, mimeType } = media;
  const [blob, setBlob] = useState<Blob | null>(null);

  useEffect(() => {
    let current = true;
    setBlob(null);
    readMediaFile(relativePath).then(
      (bytes) => {
        if (current) setBlob(new Blob([bytes as Uint8Array<ArrayBuffer>], { type: mimeType }));
      },
      (error: unknown) => console.error('[KORVAN Dedod] Bild konnte nicht geladen werden:', error),
    );
    return () => {
      current = false;
    };
  }, [id, relativePath, mimeType]);

  const url = useObjectUrl(blob);
  if (!url) {
    return (
      <div
        data-testid="media-placeholder"
        className={cn('h-32 w-48 animate-pulse rounded-xl bg-muted', className)}
      />
    );
  }
  return (
    <img
      src={url}
      alt={media.originalName}
      className={cn('max-h-72 rounded-xl border object-contain', className)}
    />
  );
}

export interface MediaGalleryProps {
  media: readonly CardMedia[];
}

/** The stored images of one card side, side by side and wrapping; nothing for none. */
export function MediaGallery({ media }: MediaGalleryProps) {
  if (media.length === 0) return null;
  return (
    <div className="flex flex-wrap justify-center gap-3">
      {media.map((item) => (
        <MediaImage key={item.id} media={item} />
      ))}
    </div>
  );
}
