// The image-occlusion note's editor: the image with its masks on a zoomable canvas, the mask
// list with labels and hints, the prompt, the study mode, and the preview of every card.
import { ImagePlus, RotateCcw } from 'lucide-react';
import { useRef, useState } from 'react';
import { Button } from '@/components/ui/button';
import { cn } from '@/components/ui/cn';
import { validateImageContent } from '@/data/imageFiles';
import { useI18n } from '@/i18n/I18nProvider';
import type { CardEditorProps } from '../editors/editorProps';
import { CardCountBadge, FieldLabel, SectionHeader } from '../editors/previewParts';
import {
  parseOcclusionContent,
  serializeOcclusionContent,
  type ImageOcclusionContent,
  type OcclusionMask,
} from '../imageOcclusion';
import { MarkdownTextarea } from '../markdown';
import { newId } from '../noteTypes';
import type { MaskBox } from './geometry';
import { MaskList } from './MaskList';
import { OcclusionCanvas } from './OcclusionCanvas';
import { OcclusionModeSwitch } from './OcclusionModeSwitch';
import { OcclusionPreview } from './OcclusionPreview';
import { useOcclusionImage } from './useOcclusionImage';

export const OCCLUSION_IMAGE_TYPES = 'image/png,image/jpeg,image/webp';

type ImageOcclusionEditorProps = Pick<
  CardEditorProps,
  | 'mode'
  | 'front'
  | 'pendingFront'
  | 'onFrontChange'
  | 'onBackChange'
  | 'onFrontFilesAdded'
  | 'onFrontPendingRemoved'
>;

export function ImageOcclusionEditor(props: ImageOcclusionEditorProps) {
  const { mode, front, pendingFront } = props;
  const pendingFile = pendingFront.length > 0 ? pendingFront[pendingFront.length - 1] : null;
  if (mode === 'preview') return <OcclusionPreview value={front} pendingFile={pendingFile} />;
  return <OcclusionEditForm {...props} pendingFile={pendingFile} />;
}

function OcclusionEditForm({
  front,
  pendingFront,
  pendingFile,
  onFrontChange,
  onBackChange,
  onFrontFilesAdded,
  onFrontPendingRemoved,
}: ImageOcclusionEditorProps & { pendingFile: File | null }) {
  const { t } = useI18n();
  const content = parseOcclusionContent(front);
  const image = useOcclusionImage(content.imageAssetId, pendingFile);
  const [selectedId, setSelectedId] = useState<string | null>(content.masks[0]?.id ?? null);
  const fileInputRef = useRef<HTMLInputElement>(null);

  const write = (changed: ImageOcclusionContent) => {
    const text = serializeOcclusionContent(changed);
    onFrontChange(text);
    onBackChange(text);
  };

  const setMasks = (masks: OcclusionMask[]) => {
    write({ ...content, masks });
    if (!masks.some((mask) => mask.id === selectedId)) setSelectedId(masks[0]?.id ?? null);
  };

  const createMask = (box: MaskBox) => {
    const mask: OcclusionMask = {
      id: newId(),
      ...box,
      label: t('cardEditor.imageOcclusion.defaultMaskLabel', { count: content.masks.length + 1 }),
    };
    write({ ...content, masks: [...content.masks, mask] });
    setSelectedId(mask.id);
  };

  const updateMask = (id: string, box: MaskBox) =>
    write({
      ...content,
      masks: content.masks.map((mask) => (mask.id === id ? { ...mask, ...box } : mask)),
    });

  // The stored image id stays in the content: the picked file is what shows and what the save
  // stores in its place.
  // A picked file is taken once its bytes show an image; otherwise its text shows below.
  const [pickError, setPickError] = useState<string | null>(null);
  const pickImage = (file: File) => {
    validateImageContent(file).then(
      () => {
        setPickError(null);
        takeImage(file);
      },
      (error: unknown) => setPickError(error instanceof Error ? error.message : String(error)),
    );
  };

  const takeImage = (file: File) => {
    for (let position = pendingFront.length - 1; position >= 0; position -= 1) {
      onFrontPendingRemoved(position);
    }
    onFrontFilesAdded([file]);
    write({ ...content, masks: [] });
    setSelectedId(null);
  };

  const count = content.masks.length;
  const openChooser = () => fileInputRef.current?.click();

  return (
    <div className="grid gap-4 2xl:grid-cols-[minmax(0,1fr)_320px]">
      <section className="flex min-w-0 flex-col gap-3 rounded-2xl border p-4">
        <SectionHeader
          title={t('cardEditor.imageOcclusion.title')}
          subtitle={t('cardEditor.imageOcclusion.help')}
        >
          <CardCountBadge count={count} testId="occlusion-status">
            {count === 1
              ? t('cardEditor.imageOcclusion.oneCard')
              : t('cardEditor.imageOcclusion.manyCards', { count })}
          </CardCountBadge>
        </SectionHeader>

        {image.source !== '' ? (
          <>
            <OcclusionCanvas
              source={image.source}
              masks={content.masks}
              selectedMaskId={selectedId}
              onSelectMask={setSelectedId}
              onCreateMask={createMask}
              onUpdateMask={updateMask}
            />
            <div className="flex flex-wrap items-center justify-between gap-2">
              <p className="text-xs text-muted-foreground">
                {t('cardEditor.imageOcclusion.drawHint')}
              </p>
              <Button type="button" variant="outline" size="sm" onClick={openChooser}>
                <RotateCcw data-icon="inline-start" />
                {t('cardEditor.imageOcclusion.replaceImage')}
              </Button>
            </div>
          </>
        ) : (
          <button
            type="button"
            onClick={openChooser}
            className="flex min-h-56 flex-col items-center justify-center gap-2 rounded-2xl border-2 border-dashed p-6 text-center transition-colors hover:border-brand/50 hover:bg-brand/5"
          >
            <ImagePlus className="size-8 text-muted-foreground" />
            <span className="text-sm font-medium">
              {image.loading
                ? t('cardEditor.imageOcclusion.loadingImage')
                : t('cardEditor.imageOcclusion.chooseImage')}
            </span>
            <span
              className={cn('text-xs', image.error ? 'text-destructive' : 'text-muted-foreground')}
            >
              {image.error
                ? t('cardEditor.imageOcclusion.imageError')
                : t('cardEditor.imageOcclusion.imageFormats')}
            </span>
          </button>
        )}
        <input
          ref={fileInputRef}
          type="file"
          accept={OCCLUSION_IMAGE_TYPES}
          hidden
          data-testid="occlusion-file-input"
          onChange={(event) => {
            const file = event.target.files?.[0];
            if (file) pickImage(file);
            // Cleared, so that choosing the same file again still reports a change.
            event.target.value = '';
          }}
        />
        {pickError ? (
          <p role="alert" className="text-xs text-destructive">
            {pickError}
          </p>
        ) : null}

        <div className="flex flex-col gap-1.5">
          <FieldLabel>{t('cardEditor.imageOcclusion.prompt')}</FieldLabel>
          <MarkdownTextarea
            value={content.prompt}
            onChange={(prompt) => write({ ...content, prompt })}
            rows={3}
            placeholder={t('cardEditor.imageOcclusion.promptPlaceholder')}
          />
        </div>
      </section>

      <aside className="flex flex-col gap-3 rounded-2xl border p-4">
        <div>
          <h3 className="text-sm font-semibold">{t('cardEditor.imageOcclusion.masks')}</h3>
          <p className="text-xs text-muted-foreground">{t('cardEditor.imageOcclusion.maskHelp')}</p>
        </div>
        <MaskList
          masks={content.masks}
          selectedMaskId={selectedId}
          onSelect={setSelectedId}
          onChange={setMasks}
        />
        <div className="border-t pt-3">
          <OcclusionModeSwitch
            mode={content.mode}
            onChange={(mode) => write({ ...content, mode })}
          />
        </div>
      </aside>
    </div>
  );
}
