// The class lists of the onboarding's two buttons as `Button` joins them (its variant's classes,
// then the onboarding's own), each with the classes the merger drops from it: an earlier utility
// of the kind a later one sets. Told to `cn` ahead (see `mergeAhead`); the onboarding's test
// checks each against the merger. A change to the buttons' classes that makes the merger drop
// others fails that test until the list of dropped classes here is updated.
import { clsx } from 'clsx';
import { buttonVariants } from '@/components/ui/button';

/** The onboarding's own classes of its continue button: taller, full width, in bold white. */
export const CONTINUE_BUTTON_CLASS = 'mt-6 h-12 w-full font-semibold text-white';

const BUTTONS = [
  {
    joined: clsx(buttonVariants(), CONTINUE_BUTTON_CLASS),
    dropped: ['font-medium', 'text-primary-foreground', 'h-8'],
  },
  // Import: the outline button, whose border takes the border colour.
  { joined: clsx(buttonVariants({ variant: 'outline' })), dropped: ['border-transparent'] },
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
