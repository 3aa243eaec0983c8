// A stored deck cover, read from the image folder and shown through an object URL.
import { ImageIcon } from 'lucide-react';
import { useEffect, useState } from 'react';
import { cn } from '@/components/ui/cn';
import { readMediaFile } from '@/data/imageFiles';

export interface DeckCoverImageProps {
  path: string;
  mimeType: string;
  alt: string;
  className?: string;
}

export function DeckCoverImage({ path, mimeType, alt, className }: DeckCoverImageProps) {
  const [loaded, setLoaded] = useState<{ path: string; url: string } | null>(null);

  useEffect(() => {
    let url: string | null = null;
    let active = true;
    readMediaFile(path)
      .then((bytes) => {
        if (!active) return;
        url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: mimeType }));
        setLoaded({ path, url });
      })
      .catch((error: unknown) => console.warn('Deck cover could not be read:', path, error));
    return () => {
      active = false;
      if (url) URL.revokeObjectURL(url);
    };
  }, [path, mimeType]);

  if (loaded?.path !== path) {
    return (
      <div
        data-slot="deck-cover-placeholder"
        className={cn('flex size-full items-center justify-center bg-muted', className)}
      >
        <ImageIcon className="size-5 text-muted-foreground" />
      </div>
    );
  }
  return <img src={loaded.url} alt={alt} className={cn('size-full object-cover', className)} />;
}
