// The study mode of an occlusion note: cover only the tested mask, or every mask.
import { cn } from '@/components/ui/cn';
import { useI18n } from '@/i18n/I18nProvider';
import type { TranslationKey } from '@/i18n/translate';
import type { OcclusionMode } from '../imageOcclusion';

export interface OcclusionModeSwitchProps {
  mode: OcclusionMode;
  onChange: (mode: OcclusionMode) => void;
}

const CHOICES: ReadonlyArray<{ mode: OcclusionMode; title: TranslationKey; hint: TranslationKey }> =
  [
    {
      mode: 'hide-one',
      title: 'cardEditor.imageOcclusion.hideOne',
      hint: 'cardEditor.imageOcclusion.hideOneHint',
    },
    {
      mode: 'hide-all',
      title: 'cardEditor.imageOcclusion.hideAll',
      hint: 'cardEditor.imageOcclusion.hideAllHint',
    },
  ];

export function OcclusionModeSwitch({ mode, onChange }: OcclusionModeSwitchProps) {
  const { t } = useI18n();
  return (
    <div className="flex flex-col gap-2">
      <p className="text-xs font-semibold tracking-widest text-muted-foreground uppercase">
        {t('cardEditor.imageOcclusion.mode')}
      </p>
      {CHOICES.map((choice) => {
        const current = choice.mode === mode;
        return (
          <button
            key={choice.mode}
            type="button"
            aria-pressed={current}
            onClick={() => onChange(choice.mode)}
            className={cn(
              'flex flex-col items-start gap-0.5 rounded-xl border px-3 py-2 text-left transition-colors',
              current ? 'border-brand/60 bg-brand/10' : 'hover:bg-muted',
            )}
          >
            <span className={cn('text-sm font-medium', current && 'text-brand')}>
              {t(choice.title)}
            </span>
            <span className="text-xs text-muted-foreground">{t(choice.hint)}</span>
          </button>
        );
      })}
    </div>
  );
}
