import { cn } from '@/components/ui/cn';
import { useObjectUrl } from './useObjectUrl';

export interface PendingImageProps {
  file: File;
  className?: string;
}

/** A picked, not yet stored image, shown from its own object URL. */
export function PendingImage({ file, className }: PendingImageProps) {
  const url = useObjectUrl(file);
  if (!url) return null;
  return (
    <img
      src={url}
      alt={file.name}
      className={cn('max-h-72 rounded-xl border object-contain', className)}
    />
  );
}

/** The picked images of one side; nothing for none. */
export function PendingImageList({ files }: { files: readonly File[] }) {
  if (files.length === 0) return null;
  return (
    <div className="flex flex-wrap justify-center gap-3">
      {files.map((file, index) => (
        <PendingImage key={index} file={file} />
      ))}
    </div>
  );
}
