// An occlusion image with its masks as the study view, the preview and the deck's previews show
// it: covered for the question, the tested area revealed for the answer, or outlined as a whole.
import { cn } from '@/components/ui/cn';
import type { OcclusionMask, OcclusionMode } from '../imageOcclusion';
import { boxStyle } from './maskBoxStyle';
import { maskLook, type MaskLook, type OcclusionState } from './maskCovering';

export interface OcclusionImageProps {
  source: string;
  masks: readonly OcclusionMask[];
  activeMaskId: string | null;
  mode: OcclusionMode;
  state: OcclusionState;
  size?: 'default' | 'study';
}

const LOOKS: Record<Exclude<MaskLook, 'hidden'>, string> = {
  'covered-active': 'border-brand bg-brand text-white',
  covered: 'border-border bg-background text-muted-foreground/70',
  active: 'border-2 border-brand bg-brand/15 text-brand',
  outline: 'border-white/70 bg-black/10 text-white',
};

export function OcclusionImage({
  source,
  masks,
  activeMaskId,
  mode,
  state,
  size = 'default',
}: OcclusionImageProps) {
  return (
    <div className="flex justify-center">
      <div data-testid="occlusion-image" className="relative overflow-hidden rounded-xl">
        <img
          src={source}
          alt=""
          draggable={false}
          className={cn(
            'block max-w-full object-contain select-none',
            size === 'study' ? 'max-h-[min(68vh,760px)]' : 'max-h-[470px]',
          )}
        />
        {masks.map((mask, index) => {
          const look = maskLook(state, mode, mask.id === activeMaskId);
          if (look === 'hidden') return null;
          return (
            <div
              key={mask.id}
              data-testid="occlusion-box"
              data-look={look}
              className={cn(
                'pointer-events-none absolute flex items-center justify-center rounded-sm border text-xs font-semibold',
                LOOKS[look],
              )}
              style={boxStyle(mask)}
            >
              {index + 1}
            </div>
          );
        })}
      </div>
    </div>
  );
}
