import { Check, FileUp, Languages, LoaderCircle } from 'lucide-react';
import { useState } from 'react';
import { Button } from '@/components/ui/button';
import { mergeAhead } from '@/components/ui/cn';
import { useFirstScreenPainted } from '@/data/firstScreen';
import { useI18n } from '@/i18n/I18nProvider';
import { SUPPORTED_LANGUAGE_DEFINITIONS, type SupportedLanguage } from '@/i18n/languages';
import { CONTINUE_BUTTON_CLASS, ONBOARDING_BUTTON_CLASSES } from './onboardingClassNames';

export interface OnboardingScreenProps {
  language: SupportedLanguage;
  onLanguageChange: (code: SupportedLanguage) => void;
  onContinue: () => Promise<void>;
  onImport: () => void;
}

const CONTINUE_BACKGROUND = { backgroundImage: 'linear-gradient(90deg,#7c3aed,#9b5cf6)' };
const INTRO_BACKGROUND = {
  backgroundImage:
    'radial-gradient(circle at 30% 20%, rgba(139,92,246,0.19), transparent 40%), linear-gradient(145deg, rgba(124,58,237,0.08), transparent 65%)',
};

/** Where a glow's centre sits on one axis: a share of the screen's extent, then a shift in px. */
type GlowCentre = readonly [percent: number, px: number];

/**
 * A soft round glow: what a disc of one colour leaves once blurred, drawn as a radial gradient
 * whose alphas are sampled every 50 px from the centre. A blur that wide costs a software
 * renderer some 50 ms at every repaint of the screen, the gradient a small part of that.
 *
 * Each is clipped to the square around its disc, beyond which its gradient is clear: over the
 * whole screen the renderer would shade every pixel of it, though most stay clear. The gradient
 * itself is the one over the whole screen, so its pixels are the same.
 */
function glow(color: string, [x, dx]: GlowCentre, [y, dy]: GlowCentre, alphas: readonly number[]) {
  const radius = alphas.length * 50;
  const stops = alphas.map((alpha, i) => `oklch(${color} / ${alpha}) ${i * 50}px`).join(', ');
  const inset = (percent: number, px: number) => `max(0px, calc(${percent}% + ${px}px))`;
  return {
    backgroundImage: `radial-gradient(circle ${radius}px at calc(${x}% + ${dx}px) calc(${y}% + ${dy}px), ${stops}, transparent)`,
    clipPath: `inset(${inset(y, dy - radius)} ${inset(100 - x, -dx - radius)} ${inset(100 - y, -dy - radius)} ${inset(x, dx - radius)})`,
  };
}

// Each alpha is the colour's own (10 % and 5 %) times the share of the blur's Gaussian around
// that point which falls on the disc: violet 520 px across blurred by 150 px, its centre 22 %
// from the left and 18 % from the top; blue 420 px across blurred by 140 px, 12 % from the right
// and 8 % from the bottom. Blue is painted first, violet over it.
const GLOWS = [
  glow(
    '62.3% 0.214 259.815',
    [88, -210],
    [92, -210],
    [0.0338, 0.0326, 0.0294, 0.0245, 0.0189, 0.0134, 0.0087, 0.0051, 0.0027, 0.0013],
  ),
  glow(
    '54.1% 0.281 293.009',
    [22, 260],
    [18, 260],
    [0.0777, 0.0759, 0.0705, 0.0621, 0.0516, 0.0401, 0.0291, 0.0195, 0.012, 0.0068, 0.0035, 0.0016],
  ),
];

// A first start's first screen: its buttons' classes come merged ahead, so it needs no class
// merger (whose tables take some ten milliseconds to build) before it shows. The language
// buttons' own lists have nothing to merge.
mergeAhead(ONBOARDING_BUTTON_CLASSES);

/** The first start: choose the language (stored only on continue), or import first. */
export function OnboardingScreen({
  language,
  onLanguageChange,
  onContinue,
  onImport,
}: OnboardingScreenProps) {
  const { t } = useI18n();
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  // The first start's first screen: whole from its first render.
  useFirstScreenPainted(true);

  const handleContinue = async () => {
    setBusy(true);
    setError(null);
    try {
      await onContinue();
    } catch (caught) {
      console.error('Failed to complete onboarding.', caught);
      setError(t('onboarding.saveError'));
    } finally {
      setBusy(false);
    }
  };

  return (
    <main className="relative h-full overflow-y-auto p-8 lg:px-12">
      {GLOWS.map((style, index) => (
        <div
          key={index}
          aria-hidden="true"
          className="pointer-events-none absolute inset-0"
          style={style}
        />
      ))}

      {/* No backdrop blur: the glows behind the card are soft already, so blurring them changes
          no pixel, and it cost a software renderer some 45 ms of the first start's paint. */}
      <div className="relative mx-auto grid min-h-[610px] w-full max-w-5xl overflow-hidden rounded-[32px] border border-border/80 bg-card/75 shadow-[0_35px_100px_rgba(0,0,0,0.28)] md:grid-cols-[0.9fr_1.1fr]">
        <section
          className="relative hidden flex-col border-r p-10 md:flex"
          style={INTRO_BACKGROUND}
        >
          <div
            aria-hidden="true"
            className="absolute -top-16 -left-16 size-56 rounded-full border border-violet-400/15"
          />
          <div
            aria-hidden="true"
            className="absolute -top-8 -left-8 size-40 rounded-full border border-violet-400/10"
          />
          <div className="relative grid size-12 place-items-center rounded-2xl bg-brand/15 text-brand">
            <Languages className="size-6" />
          </div>
          <p className="relative mt-8 text-sm font-medium tracking-[0.28em] text-violet-300 uppercase">
            {t('onboarding.productName')}
          </p>
          <p className="relative mt-2 text-sm text-muted-foreground uppercase">
            {t('onboarding.kicker')}
          </p>
          <h1 className="relative mt-4 text-4xl leading-tight font-semibold tracking-tight">
            {t('onboarding.title')}
          </h1>
          <p className="relative mt-4 text-muted-foreground">{t('onboarding.subtitle')}</p>
          <CardStack />
        </section>

        <section className="flex flex-col p-8 lg:p-10">
          <div className="mb-6 flex items-center gap-3 md:hidden">
            <div className="grid size-11 place-items-center rounded-2xl bg-brand/15 text-brand">
              <Languages className="size-5" />
            </div>
            <span className="font-semibold">{t('onboarding.productName')}</span>
          </div>
          <p className="text-sm text-muted-foreground uppercase">{t('onboarding.kicker')}</p>
          <h2 className="mt-2 text-2xl font-semibold tracking-tight">
            {t('onboarding.languageTitle')}
          </h2>
          <p className="mt-2 text-sm text-muted-foreground">{t('onboarding.languageHint')}</p>

          <div className="mt-6 grid gap-3">
            {SUPPORTED_LANGUAGE_DEFINITIONS.map((definition) => {
              const current = definition.code === language;
              return (
                <button
                  key={definition.code}
                  type="button"
                  aria-pressed={current}
                  disabled={busy}
                  onClick={() => onLanguageChange(definition.code)}
                  className={`relative flex min-h-[88px] items-center gap-4 overflow-hidden rounded-2xl border px-5 text-left transition-colors hover:border-brand/40 disabled:cursor-wait disabled:opacity-60 ${current ? 'border-brand/70 bg-brand/10' : 'bg-background/40'}`}
                >
                  {current && (
                    <span aria-hidden="true" className="absolute inset-y-0 left-0 w-1 bg-brand" />
                  )}
                  <span
                    className={`grid size-12 shrink-0 place-items-center rounded-xl border text-sm font-semibold uppercase${current ? ' border-brand/50 text-brand' : ''}`}
                  >
                    {definition.code}
                  </span>
                  <span className="flex min-w-0 flex-1 flex-col">
                    <span className="font-medium">{definition.nativeName}</span>
                    <span className="text-sm text-muted-foreground">{definition.bcp47}</span>
                  </span>
                  <span
                    aria-hidden="true"
                    className={`grid size-6 place-items-center rounded-full bg-brand text-white${current ? '' : ' invisible'}`}
                  >
                    <Check className="size-4" />
                  </span>
                </button>
              );
            })}
          </div>

          {error && (
            <p
              role="alert"
              className="mt-4 rounded-xl border border-destructive/40 bg-destructive/10 px-4 py-3 text-sm text-destructive"
            >
              {error}
            </p>
          )}

          <Button
            disabled={busy}
            onClick={() => void handleContinue()}
            className={CONTINUE_BUTTON_CLASS}
            style={CONTINUE_BACKGROUND}
          >
            {busy && <LoaderCircle className="animate-spin" />}
            {t('onboarding.continue')}
          </Button>

          <div aria-hidden="true" className="min-h-8 flex-1" />
          <div className="flex flex-col gap-3 rounded-2xl border bg-background/30 p-4 sm:flex-row sm:items-center">
            <FileUp className="size-5 shrink-0 text-brand" />
            <div className="min-w-0 flex-1">
              <p className="text-sm font-medium">{t('onboarding.importPrompt')}</p>
              <p className="text-xs text-muted-foreground">{t('onboarding.importHint')}</p>
            </div>
            <Button variant="outline" disabled={busy} onClick={onImport}>
              <FileUp />
              {t('onboarding.importAction')}
            </Button>
          </div>
        </section>
      </div>
    </main>
  );
}

/** Three stacked cards, the front one with a ring, two text lines and fading bars. */
function CardStack() {
  return (
    <div aria-hidden="true" className="relative mt-auto h-40">
      <div className="absolute inset-x-10 top-2 bottom-4 -rotate-5 rounded-2xl border bg-card/50" />
      <div className="absolute inset-x-8 top-3 bottom-3 rotate-3 rounded-2xl border bg-card/70" />
      <div className="absolute inset-x-6 top-4 bottom-2 flex flex-col gap-3 rounded-2xl border bg-card p-5">
        <div className="flex items-center gap-3">
          <span className="size-7 rounded-full border-2 border-violet-400" />
          <div className="flex flex-1 flex-col gap-1.5">
            <span className="h-2 w-3/4 rounded-full bg-foreground/20" />
            <span className="h-2 w-1/2 rounded-full bg-foreground/10" />
          </div>
        </div>
        <div className="mt-auto flex gap-2">
          <span className="h-2 flex-1 rounded-full bg-violet-500/60" />
          <span className="h-2 flex-1 rounded-full bg-violet-500/35" />
          <span className="h-2 flex-1 rounded-full bg-violet-500/15" />
        </div>
      </div>
    </div>
  );
}
