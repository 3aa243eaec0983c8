import { RotateCcw, ZoomIn, ZoomOut } from 'lucide-react';
import { Button } from '@/components/ui/button';
import { useI18n } from '@/i18n/I18nProvider';
import { ZOOM_MAX, ZOOM_MIN, ZOOM_STEP } from './geometry';

export interface ZoomBarProps {
  zoom: number;
  onZoomChange: (zoom: number) => void;
  onReset: () => void;
}

export function ZoomBar({ zoom, onZoomChange, onReset }: ZoomBarProps) {
  const { t } = useI18n();
  const zoomOut = t('cardEditor.imageOcclusion.zoomOut');
  const zoomReset = t('cardEditor.imageOcclusion.zoomReset');
  const zoomIn = t('cardEditor.imageOcclusion.zoomIn');
  return (
    <div className="flex flex-wrap items-center justify-between gap-2">
      <p className="text-xs text-muted-foreground">{t('cardEditor.imageOcclusion.zoomHint')}</p>
      <div className="flex items-center gap-1">
        <Button
          type="button"
          variant="outline"
          size="icon-sm"
          title={zoomOut}
          aria-label={zoomOut}
          disabled={zoom <= ZOOM_MIN}
          onClick={() => onZoomChange(zoom - ZOOM_STEP)}
        >
          <ZoomOut />
        </Button>
        <Button
          type="button"
          variant="outline"
          size="sm"
          title={zoomReset}
          aria-label={zoomReset}
          className="min-w-16 tabular-nums"
          onClick={onReset}
        >
          <RotateCcw data-icon="inline-start" />
          <span data-testid="zoom-percent">{Math.round(zoom * 100)}%</span>
        </Button>
        <Button
          type="button"
          variant="outline"
          size="icon-sm"
          title={zoomIn}
          aria-label={zoomIn}
          disabled={zoom >= ZOOM_MAX}
          onClick={() => onZoomChange(zoom + ZOOM_STEP)}
        >
          <ZoomIn />
        </Button>
      </div>
    </div>
  );
}
