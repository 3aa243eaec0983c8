import { BookOpen } from 'lucide-react';
import { useEffect, useState } from 'react';
import { cn } from '@/components/ui/cn';
import { readMediaFile } from '@/data/imageFiles';

export interface DeckCoverImageProps {
  /** The cover's path relative to the storage root. */
  path: string;
  mimeType: string;
  alt: string;
  className?: string;
}

/**
 * A stored deck cover. The page cannot load files of the storage folders by URL, so the bytes
 * are read and shown through an object URL; a pulsing placeholder stands in until then, and
 * stays when the file cannot be read.
 */
export function DeckCoverImage({ path, mimeType, alt, className = '' }: DeckCoverImageProps) {
  const [url, setUrl] = useState<string | null>(null);

  useEffect(() => {
    let current = true;
    let made: string | null = null;
    setUrl(null);
    readMediaFile(path)
      .then((bytes) => {
        const objectUrl = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeType }));
        if (!current) {
          URL.revokeObjectURL(objectUrl);
          return;
        }
        made = objectUrl;
        setUrl(objectUrl);
      })
      .catch((error: unknown) => {
        console.error('[KORVAN Dedod] Deck-Cover konnte nicht geladen werden:', error);
      });
    return () => {
      current = false;
      if (made) URL.revokeObjectURL(made);
    };
  }, [path, mimeType]);

  if (!url) {
    return (
      <div data-slot="deck-cover-placeholder" className={cn('animate-pulse bg-muted', className)} />
    );
  }
  return <img src={url} alt={alt} className={className} />;
}

export interface DeckCoverProps {
  deck: { name: string; coverPath: string | null; coverMimeType: string | null };
  /** Classes of the book icon that stands in for a deck without a cover. */
  iconClassName?: string;
}

/** A deck's cover filling its box, or the book icon where the deck has none. */
export function DeckCover({ deck, iconClassName }: DeckCoverProps) {
  if (!deck.coverPath || !deck.coverMimeType) {
    return <BookOpen className={iconClassName} aria-hidden="true" />;
  }
  return (
    <DeckCoverImage
      path={deck.coverPath}
      mimeType={deck.coverMimeType}
      alt={deck.name}
      className="size-full object-cover"
    />
  );
}
