import { render } from '@testing-library/react';
import { twMerge } from 'tailwind-merge';
import { describe, expect, it } from 'vitest';
import { classMergerUsed } from '@/components/ui/cn';
import { I18nProvider } from '@/i18n/I18nProvider';
import { SUPPORTED_LANGUAGE_DEFINITIONS } from '@/i18n/languages';
import { OnboardingScreen } from './OnboardingScreen';
import { ONBOARDING_BUTTON_CLASSES } from './onboardingClassNames';

// A first start's first screen shows without the class merger, whose tables take some ten
// milliseconds to build; what it shows must be what the merger would have made of it.
describe('the onboarding without the class merger', () => {
  it.each(ONBOARDING_BUTTON_CLASSES)(
    'button list %# is merged ahead as the merger merges it',
    (joined, merged) => {
      expect(merged).toBe(twMerge(joined));
    },
  );

  it('renders each language chosen without the merger, every class list already merged', () => {
    for (const { code } of SUPPORTED_LANGUAGE_DEFINITIONS) {
      const { container, unmount } = render(
        <I18nProvider language={code}>
          <OnboardingScreen
            language={code}
            onLanguageChange={() => undefined}
            onContinue={async () => undefined}
            onImport={() => undefined}
          />
        </I18nProvider>,
      );
      for (const element of container.querySelectorAll('[class]')) {
        const classes = element.getAttribute('class') ?? '';
        expect(twMerge(classes), `${element.tagName} of the ${code} onboarding`).toBe(classes);
      }
      unmount();
    }
    expect(classMergerUsed()).toBe(false);
  });
});
