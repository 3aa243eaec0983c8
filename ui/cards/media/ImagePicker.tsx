import { ImagePlus, X } from 'lucide-react';
import { useRef, useState, type DragEvent } from 'react';
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { CardMedia } from '../cardRepository';
import { MediaImage } from './MediaImage';
import { PendingImage } from './PendingImage';

const ACCEPTED_TYPES = ['image/png', 'image/jpeg', 'image/webp'];

/** The picked files of an accepted type, in their order; size is checked when they are stored. */
export function acceptedImageFiles(files: Iterable<File>): File[] {
  return [...files].filter((file) => ACCEPTED_TYPES.includes(file.type));
}

export interface ImagePickerProps {
  label: string;
  existing: readonly CardMedia[];
  pending: readonly File[];
  onFilesAdded: (files: File[]) => void;
  onExistingRemoved: (media: CardMedia) => void;
  onPendingRemoved: (position: number) => void;
}

function RemoveButton({ label, onClick }: { label: string; onClick: () => void }) {
  return (
    <button
      type="button"
      aria-label={label}
      title={label}
      onClick={onClick}
      className="absolute top-2 right-2 flex size-6 items-center justify-center rounded-full bg-black/60 text-white hover:bg-black/80"
    >
      <X className="size-3.5" />
    </button>
  );
}

/** Stored and picked images of one side, with a drop zone that also opens the file chooser. */
export function ImagePicker({
  label,
  existing,
  pending,
  onFilesAdded,
  onExistingRemoved,
  onPendingRemoved,
}: ImagePickerProps) {
  const { t } = useI18n();
  const inputRef = useRef<HTMLInputElement>(null);
  const [dragging, setDragging] = useState(false);

  const take = (files: Iterable<File>) => {
    const accepted = acceptedImageFiles(files);
    if (accepted.length > 0) onFilesAdded(accepted);
  };

  const highlight = (event: DragEvent<HTMLButtonElement>) => {
    event.preventDefault();
    setDragging(true);
  };

  return (
    <div className="flex flex-col gap-2">
      <p className="text-xs font-medium text-muted-foreground">
        {t('cardEditor.images')} · {label}
      </p>
      {existing.length + pending.length > 0 && (
        <div className="grid grid-cols-2 gap-2 lg:grid-cols-3">
          {existing.map((media) => (
            <div key={media.id} className="relative">
              <MediaImage media={media} className="max-h-40 w-full" />
              <RemoveButton label={media.originalName} onClick={() => onExistingRemoved(media)} />
            </div>
          ))}
          {pending.map((file, index) => (
            <div key={index} className="relative">
              <PendingImage file={file} className="max-h-40 w-full" />
              <RemoveButton label={file.name} onClick={() => onPendingRemoved(index)} />
            </div>
          ))}
        </div>
      )}
      <button
        type="button"
        onClick={() => inputRef.current?.click()}
        onDragEnter={highlight}
        onDragOver={(event) => {
          highlight(event);
          event.dataTransfer.dropEffect = 'copy';
        }}
        onDragLeave={() => setDragging(false)}
        onDrop={(event) => {
          event.preventDefault();
          setDragging(false);
          take(event.dataTransfer.files);
        }}
        className={cn(
          'flex flex-col items-center gap-1 rounded-xl border border-dashed px-4 py-5 text-center text-sm transition-colors',
          dragging ? 'border-brand bg-brand/10 text-brand' : 'hover:bg-muted/50',
        )}
      >
        <ImagePlus className="size-5" />
        <span className="font-medium">{t('cardEditor.imageDropPrimary')}</span>
        <span className="text-xs text-muted-foreground">{t('cardEditor.imageDropHint')}</span>
      </button>
      <input
        ref={inputRef}
        type="file"
        accept={ACCEPTED_TYPES.join(',')}
        multiple
        hidden
        data-testid="image-file-input"
        onChange={(event) => {
          take(event.target.files ?? []);
          event.target.value = '';
        }}
      />
    </div>
  );
}
