// The canvas's interaction: zoom, drawing a new mask, and moving or resizing one, each with the
// pointer captured on the container so a drag may leave it and still end cleanly.
import {
  useCallback,
  useEffect,
  useRef,
  useState,
  type PointerEvent as ReactPointerEvent,
  type SyntheticEvent,
} from 'react';
import {
  ZOOM_STEP,
  clampZoom,
  fitImage,
  isLargeEnough,
  moveMask,
  pointerToNormalized,
  rectFromPoints,
  resizeMask,
  type MaskBox,
  type Point,
  type ResizeHandleId,
} from './geometry';

export type CanvasInteraction =
  | { kind: 'draw'; start: Point }
  | { kind: 'move'; maskId: string; start: Point; box: MaskBox }
  | { kind: 'resize'; maskId: string; handle: ResizeHandleId; box: MaskBox };

export interface OcclusionCanvasCallbacks {
  onSelectMask: (id: string) => void;
  onCreateMask: (box: MaskBox) => void;
  onUpdateMask: (id: string, box: MaskBox) => void;
}

export interface ScaledSize {
  width: number;
  height: number;
}

/** The image shows at most this high on the canvas, scaled to fit. */
export const CANVAS_IMAGE_MAX_HEIGHT = 470;

interface NaturalSize extends ScaledSize {
  /** The source the size was read from: another source is not measured yet. */
  source: string;
}

type PointerEvent = ReactPointerEvent<Element>;

type WheelLike = Pick<WheelEvent, 'ctrlKey' | 'deltaY' | 'preventDefault'>;

const PRIMARY_BUTTON = 0;

function boxOf(mask: MaskBox): MaskBox {
  return { x: mask.x, y: mask.y, width: mask.width, height: mask.height };
}

export function useOcclusionCanvas(source: string, callbacks: OcclusionCanvasCallbacks) {
  const containerRef = useRef<HTMLDivElement>(null);
  const scrollAreaRef = useRef<HTMLDivElement>(null);
  const interactionRef = useRef<CanvasInteraction | null>(null);
  const [draft, setDraft] = useState<MaskBox | null>(null);
  const [zoom, setZoom] = useState(1);
  const [natural, setNatural] = useState<NaturalSize | null>(null);
  const [availableWidth, setAvailableWidth] = useState(0);
  const callbacksRef = useRef(callbacks);
  useEffect(() => {
    callbacksRef.current = callbacks;
  });

  // Another image starts unzoomed.
  useEffect(() => {
    setZoom(1);
  }, [source]);

  // The width the canvas may take; the transform leaves it alone, so it changes only with the
  // window.
  useEffect(() => {
    const scrollArea = scrollAreaRef.current;
    if (!scrollArea) return;
    const measure = () => setAvailableWidth(scrollArea.clientWidth);
    measure();
    if (typeof ResizeObserver === 'undefined') return;
    const observer = new ResizeObserver(measure);
    observer.observe(scrollArea);
    return () => observer.disconnect();
  }, [source]);

  // Each image is measured from its own pixels once it has loaded: the container's size while
  // a new image loads is still the old one's, and must not squeeze the new one into it.
  const handleImageLoad = useCallback(
    (event: SyntheticEvent<HTMLImageElement>) => {
      const { naturalWidth, naturalHeight } = event.currentTarget;
      if (naturalWidth > 0 && naturalHeight > 0) {
        setNatural({ source, width: naturalWidth, height: naturalHeight });
      }
    },
    [source],
  );

  /** The container's unscaled size; none while the shown image is not measured yet. */
  const layoutSize: ScaledSize | null =
    natural?.source === source ? fitImage(natural, availableWidth, CANVAS_IMAGE_MAX_HEIGHT) : null;
  const scaledSize: ScaledSize = {
    width: Math.ceil((layoutSize?.width ?? 0) * zoom),
    height: Math.ceil((layoutSize?.height ?? 0) * zoom),
  };

  const changeZoom = useCallback((value: number) => setZoom(clampZoom(value)), []);
  const resetZoom = useCallback(() => setZoom(1), []);

  const handleWheel = useCallback((event: WheelLike) => {
    if (!event.ctrlKey) return;
    event.preventDefault();
    const step = event.deltaY < 0 ? ZOOM_STEP : -ZOOM_STEP;
    setZoom((current) => clampZoom(current + step));
  }, []);

  // React listens to the wheel passively, where cancelling is ignored and the page would zoom
  // as well; so the scroll area gets a listener of its own.
  useEffect(() => {
    const scrollArea = scrollAreaRef.current;
    if (!scrollArea) return;
    scrollArea.addEventListener('wheel', handleWheel, { passive: false });
    return () => scrollArea.removeEventListener('wheel', handleWheel);
  }, [source, handleWheel]);

  const pointOf = (event: PointerEvent): Point | null => {
    const container = containerRef.current;
    return container ? pointerToNormalized(container, event.clientX, event.clientY) : null;
  };

  const capture = (event: PointerEvent) => {
    containerRef.current?.setPointerCapture?.(event.pointerId);
  };

  const release = (event: PointerEvent) => {
    const container = containerRef.current;
    if (container?.hasPointerCapture?.(event.pointerId)) {
      container.releasePointerCapture(event.pointerId);
    }
  };

  const clear = () => {
    interactionRef.current = null;
    setDraft(null);
  };

  const beginDraw = (event: PointerEvent) => {
    if (event.button !== PRIMARY_BUTTON) return;
    const start = pointOf(event);
    if (!start) return;
    event.preventDefault();
    capture(event);
    interactionRef.current = { kind: 'draw', start };
    setDraft({ x: start.x, y: start.y, width: 0, height: 0 });
  };

  const beginMove = (event: PointerEvent, mask: MaskBox & { id: string }) => {
    if (event.button !== PRIMARY_BUTTON) return;
    const start = pointOf(event);
    if (!start) return;
    event.preventDefault();
    event.stopPropagation();
    callbacksRef.current.onSelectMask(mask.id);
    capture(event);
    interactionRef.current = { kind: 'move', maskId: mask.id, start, box: boxOf(mask) };
  };

  const beginResize = (
    event: PointerEvent,
    mask: MaskBox & { id: string },
    handle: ResizeHandleId,
  ) => {
    if (event.button !== PRIMARY_BUTTON) return;
    event.preventDefault();
    event.stopPropagation();
    callbacksRef.current.onSelectMask(mask.id);
    capture(event);
    interactionRef.current = { kind: 'resize', maskId: mask.id, handle, box: boxOf(mask) };
  };

  const handlePointerMove = (event: PointerEvent) => {
    const interaction = interactionRef.current;
    if (!interaction) return;
    const point = pointOf(event);
    if (!point) return;
    event.preventDefault();
    switch (interaction.kind) {
      case 'draw':
        setDraft(rectFromPoints(interaction.start, point));
        break;
      case 'move':
        callbacksRef.current.onUpdateMask(
          interaction.maskId,
          moveMask(interaction.box, interaction.start, point),
        );
        break;
      case 'resize':
        callbacksRef.current.onUpdateMask(
          interaction.maskId,
          resizeMask(interaction.box, interaction.handle, point),
        );
        break;
    }
  };

  const finishInteraction = (event: PointerEvent) => {
    const interaction = interactionRef.current;
    if (interaction?.kind === 'draw') {
      const point = pointOf(event);
      if (point) {
        const box = rectFromPoints(interaction.start, point);
        if (isLargeEnough(box)) callbacksRef.current.onCreateMask(box);
      }
    }
    release(event);
    clear();
  };

  /** A cancelled draw makes nothing; a move or resize keeps what it already applied. */
  const cancelInteraction = (event: PointerEvent) => {
    release(event);
    clear();
  };

  return {
    containerRef,
    scrollAreaRef,
    draft,
    zoom,
    layoutSize,
    scaledSize,
    handleImageLoad,
    changeZoom,
    resetZoom,
    handleWheel,
    beginDraw,
    beginMove,
    beginResize,
    handlePointerMove,
    finishInteraction,
    cancelInteraction,
  };
}

export type OcclusionCanvasState = ReturnType<typeof useOcclusionCanvas>;
