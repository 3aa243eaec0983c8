// The cover of the edit-deck dialog: preview, a drop zone that also opens the file chooser,
// and removal.
import { ImagePlus, Trash2 } from 'lucide-react';
import { useRef, useState, type DragEvent } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import { DeckCoverImage } from '../DeckCoverImage';
import type { Deck } from '../model';

export interface DeckCoverFieldProps {
  deck: Deck;
  coverFile: File | null;
  coverPreview: string | null;
  removeCover: boolean;
  onSelectCover: (file: File) => void;
  onRemoveCover: () => void;
}

export function DeckCoverField({
  deck,
  coverFile,
  coverPreview,
  removeCover,
  onSelectCover,
  onRemoveCover,
}: DeckCoverFieldProps) {
  const { t } = useI18n();
  const input = useRef<HTMLInputElement>(null);
  const [highlight, setHighlight] = useState(false);
  const showCurrent = !coverFile && !removeCover && !!deck.coverPath && !!deck.coverMimeType;

  const over = (event: DragEvent) => {
    event.preventDefault();
    setHighlight(true);
  };

  let preview;
  if (coverFile && coverPreview) {
    preview = (
      <img src={coverPreview} alt={t('decks.cover.newAlt')} className="size-full object-cover" />
    );
  } else if (showCurrent && deck.coverPath && deck.coverMimeType) {
    preview = (
      <DeckCoverImage
        path={deck.coverPath}
        mimeType={deck.coverMimeType}
        alt={deck.name}
        className="size-full object-cover"
      />
    );
  } else {
    preview = <ImagePlus className="size-8 text-muted-foreground" />;
  }

  return (
    <div className="flex flex-col gap-1.5">
      <span className="text-sm font-medium">{t('decks.cover.title')}</span>
      <div className="grid gap-3 sm:grid-cols-[160px_minmax(0,1fr)]">
        <div className="flex size-40 items-center justify-center overflow-hidden rounded-xl border bg-muted">
          {preview}
        </div>
        <div className="flex flex-col gap-2">
          <button
            type="button"
            data-testid="deck-cover-drop"
            onClick={() => input.current?.click()}
            onDragEnter={over}
            onDragOver={over}
            onDragLeave={() => setHighlight(false)}
            onDrop={(event) => {
              event.preventDefault();
              setHighlight(false);
              const file = event.dataTransfer.files[0];
              if (file) onSelectCover(file);
            }}
            className={cn(
              'flex flex-1 flex-col items-center justify-center gap-1 rounded-xl border border-dashed p-4 text-sm transition-colors',
              highlight ? 'border-brand bg-brand/10' : 'hover:bg-muted',
            )}
          >
            <ImagePlus className="size-5 text-muted-foreground" />
            <span>{t('decks.cover.drop')}</span>
            <span className="text-xs text-muted-foreground">PNG, JPG oder WebP · max. 10 MB</span>
          </button>
          <input
            ref={input}
            type="file"
            hidden
            data-testid="deck-cover-input"
            accept="image/png,image/jpeg,image/webp"
            onChange={(event) => {
              const file = event.target.files?.[0];
              if (file) onSelectCover(file);
              event.target.value = '';
            }}
          />
          {(coverFile || showCurrent) && (
            <Button type="button" variant="outline" size="sm" onClick={onRemoveCover}>
              <Trash2 />
              Cover entfernen
            </Button>
          )}
        </div>
      </div>
    </div>
  );
}
