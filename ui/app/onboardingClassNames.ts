// The class lists of the onboarding's two buttons as `Button` joins them (its base, variant and
// size, then the onboarding's own), each with the classes the merger drops from it: an earlier
// utility of the kind a later one sets. Told to `cn` ahead (see `mergeAhead`); the onboarding's
// test checks each against the merger. After a change to the buttons' classes a list no longer
// matches what `Button` joins and the merger runs for it, as before, until it is updated here.

const BASE =
  "inline-flex shrink-0 items-center justify-center rounded-2xl border border-transparent bg-clip-padding text-sm font-medium whitespace-nowrap transition-all outline-none select-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30 active:not-aria-[haspopup]:translate-y-px disabled:pointer-events-none disabled:opacity-50 aria-invalid:border-destructive aria-invalid:ring-3 aria-invalid:ring-destructive/20 dark:aria-invalid:border-destructive/50 dark:aria-invalid:ring-destructive/40 [&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4";
const DEFAULT_VARIANT = 'bg-primary text-primary-foreground hover:bg-primary/80';
const OUTLINE_VARIANT =
  'border-border bg-background hover:bg-muted hover:text-foreground aria-expanded:bg-muted aria-expanded:text-foreground dark:bg-transparent dark:hover:bg-input/30';
const DEFAULT_SIZE =
  'h-8 gap-1.5 px-3 has-data-[icon=inline-start]:pl-2.5 has-data-[icon=inline-end]:pr-2.5';

const BUTTONS = [
  // Continue: the default button, taller and in bold white.
  {
    joined: `${BASE} ${DEFAULT_VARIANT} ${DEFAULT_SIZE} mt-6 h-12 w-full font-semibold text-white`,
    dropped: ['font-medium', 'text-primary-foreground', 'h-8'],
  },
  // Import: the outline button, whose border takes the border colour.
  { joined: `${BASE} ${OUTLINE_VARIANT} ${DEFAULT_SIZE}`, dropped: ['border-transparent'] },
];

/** Each list as `Button` joins it, and as the merger makes it. */
export const ONBOARDING_BUTTON_CLASSES: ReadonlyArray<readonly [string, string]> = BUTTONS.map(
  ({ joined, dropped }) => [
    joined,
    joined
      .split(' ')
      .filter((name) => !dropped.includes(name))
      .join(' '),
  ],
);
