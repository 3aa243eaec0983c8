// The image with its masks, zoomable, on which masks are drawn, moved and resized.
import type { KeyboardEvent } from 'react';
import { cn } from '@/components/ui/cn';
import type { OcclusionMask } from '../imageOcclusion';
import { RESIZE_HANDLES, type MaskBox } from './geometry';
import { boxStyle } from './maskBoxStyle';
import { useOcclusionCanvas, type OcclusionCanvasState } from './useOcclusionCanvas';
import { ZoomBar } from './ZoomBar';

export interface OcclusionCanvasProps {
  source: string;
  masks: readonly OcclusionMask[];
  selectedMaskId: string | null;
  onSelectMask: (id: string) => void;
  onCreateMask: (box: MaskBox) => void;
  onUpdateMask: (id: string, box: MaskBox) => void;
}

export function OcclusionCanvas({
  source,
  masks,
  selectedMaskId,
  onSelectMask,
  onCreateMask,
  onUpdateMask,
}: OcclusionCanvasProps) {
  // The refs apart: they are handed to elements, never read while rendering.
  const { containerRef, scrollAreaRef, ...canvas } = useOcclusionCanvas(source, {
    onSelectMask,
    onCreateMask,
    onUpdateMask,
  });
  const { layoutSize, scaledSize, zoom, draft } = canvas;

  return (
    <div className="flex flex-col gap-2">
      <ZoomBar zoom={zoom} onZoomChange={canvas.changeZoom} onReset={canvas.resetZoom} />
      <div
        ref={scrollAreaRef}
        data-testid="occlusion-scroll-area"
        className="@container max-h-[540px] overflow-auto rounded-xl border bg-muted/30"
      >
        <div
          className="mx-auto"
          style={
            scaledSize.width > 0
              ? { width: scaledSize.width, height: scaledSize.height }
              : undefined
          }
        >
          <div
            ref={containerRef}
            data-testid="occlusion-canvas"
            className="relative w-fit max-w-[100cqw] origin-top-left cursor-crosshair touch-none select-none"
            style={{
              transform: `scale(${zoom})`,
              ...(layoutSize && { width: layoutSize.width, height: layoutSize.height }),
            }}
            onPointerDown={canvas.beginDraw}
            onPointerMove={canvas.handlePointerMove}
            onPointerUp={canvas.finishInteraction}
            onPointerCancel={canvas.cancelInteraction}
          >
            <img
              src={source}
              alt=""
              draggable={false}
              onLoad={canvas.handleImageLoad}
              className={cn(
                'block object-contain select-none',
                // Until it is measured the image fits itself; then it fills the measured box.
                layoutSize ? 'size-full' : 'max-h-[470px] max-w-full',
              )}
            />
            {masks.map((mask, index) => (
              <CanvasMask
                key={mask.id}
                mask={mask}
                number={index + 1}
                selected={mask.id === selectedMaskId}
                onBeginMove={canvas.beginMove}
                onBeginResize={canvas.beginResize}
                onSelect={onSelectMask}
              />
            ))}
            {draft && (
              <div
                data-testid="occlusion-draft"
                className="pointer-events-none absolute z-20 border-2 border-brand bg-brand/35"
                style={boxStyle(draft)}
              />
            )}
          </div>
        </div>
      </div>
    </div>
  );
}

interface CanvasMaskProps {
  mask: OcclusionMask;
  number: number;
  selected: boolean;
  onBeginMove: OcclusionCanvasState['beginMove'];
  onBeginResize: OcclusionCanvasState['beginResize'];
  onSelect: (id: string) => void;
}

function CanvasMask(props: CanvasMaskProps) {
  const { mask, number, selected, onBeginMove, onBeginResize, onSelect } = props;
  const selectByKey = (event: KeyboardEvent<HTMLDivElement>) => {
    if (event.key !== 'Enter' && event.key !== ' ') return;
    event.preventDefault();
    onSelect(mask.id);
  };
  return (
    <div
      role="button"
      tabIndex={0}
      title={mask.label}
      aria-label={mask.label}
      aria-pressed={selected}
      data-testid="occlusion-mask"
      className={cn(
        'absolute flex cursor-move items-center justify-center rounded-sm border-2 text-xs font-semibold outline-none focus-visible:ring-2 focus-visible:ring-ring',
        selected
          ? 'z-10 border-brand bg-brand/65 text-brand-foreground'
          : 'border-white/80 bg-black/55 text-white hover:bg-brand/40',
      )}
      style={boxStyle(mask)}
      onPointerDown={(event) => onBeginMove(event, mask)}
      onClick={() => onSelect(mask.id)}
      onKeyDown={selectByKey}
    >
      {number}
      {selected &&
        RESIZE_HANDLES.map((handle) => (
          <span
            key={handle.id}
            data-handle={handle.id}
            className="absolute size-3 -translate-x-1/2 -translate-y-1/2 rounded-full border-2 border-brand bg-background"
            style={{
              left: `${handle.left * 100}%`,
              top: `${handle.top * 100}%`,
              cursor: handle.cursor,
            }}
            onPointerDown={(event) => onBeginResize(event, mask, handle.id)}
          />
        ))}
    </div>
  );
}
