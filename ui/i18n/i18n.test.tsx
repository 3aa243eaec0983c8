import { render, renderHook, screen } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { I18nProvider, useI18n } from './I18nProvider';
import { detectLanguage, normalizeLanguage, SUPPORTED_LANGUAGE_DEFINITIONS } from './languages';
import {
  fillPlaceholders,
  translate,
  type TranslationKey,
  type TranslationParams,
} from './translate';

describe('detectLanguage', () => {
  it.each([
    { tags: ['fr-FR', 'en_GB', 'de'], expected: 'en', fault: 'only the first tag looked at' },
    { tags: ['en-US', 'de-DE'], expected: 'en', fault: 'German preferred over the list order' },
    { tags: ['  DE-at  '], expected: 'de', fault: 'no trimming or case folding' },
    { tags: ['EN_gb'], expected: 'en', fault: 'only "-" taken as the separator' },
    { tags: ['es-ES'], expected: 'de', fault: 'an unsupported language proposed' },
    { tags: ['fr-CA'], expected: 'de', fault: 'a language without dictionary proposed' },
    { tags: [], expected: 'de', fault: 'no default for an empty list' },
    { tags: ['english'], expected: 'de', fault: 'prefix matching instead of the primary subtag' },
  ])('$tags gives $expected ($fault)', ({ tags, expected }) => {
    expect(detectLanguage(tags)).toBe(expected);
  });
});

describe('normalizeLanguage', () => {
  it.each([
    ['de', 'de'],
    ['en', 'en'],
    ['fr', 'de'],
    ['es', 'de'],
    ['EN', 'de'],
    ['en-US', 'de'],
    [' en', 'de'],
  ])(
    '%j becomes %j (guards: trimming, case folding or tags slipping through)',
    (code, expected) => {
      expect(normalizeLanguage(code)).toBe(expected);
    },
  );

  it('offers German then English, by their own names', () => {
    // Guards: the disabled registry languages offered, or another order.
    expect(SUPPORTED_LANGUAGE_DEFINITIONS.map((d) => [d.code, d.nativeName, d.bcp47])).toEqual([
      ['de', 'Deutsch', 'de-DE'],
      ['en', 'English', 'en-US'],
    ]);
  });
});

describe('translate', () => {
  const key: TranslationKey = 'onboarding.title';

  it.each<{ text: string; params: TranslationParams; expected: string; fault: string }>([
    {
      text: 'Hi {{name}}',
      params: { name: 'Ada' },
      expected: 'Hi Ada',
      fault: 'no substitution',
    },
    {
      text: '{{count}} of {{count}}',
      params: { count: 3 },
      expected: '3 of 3',
      fault: 'only the first occurrence replaced',
    },
    {
      text: '{{count}} / {{total}}',
      params: { count: 3.5, total: 1200 },
      expected: '3.5 / 1200',
      fault: 'numbers formatted for a locale',
    },
    {
      text: '{{count}} and {{name}}',
      params: { count: 1 },
      expected: '1 and {{name}}',
      fault: 'a placeholder without parameter removed',
    },
    {
      text: '{{a}}',
      params: { a: '{{b}}', b: 'x' },
      expected: 'x',
      fault: 'parameters not applied in the order given',
    },
    {
      text: 'a.b {{x}}',
      params: { x: '$&' },
      expected: 'a.b $&',
      fault: 'replacement taken as a pattern',
    },
  ])('replaces placeholders: $fault', ({ text, params, expected }) => {
    expect(fillPlaceholders(text, params)).toBe(expected);
  });

  it('answers the text unchanged without parameters, placeholders included', () => {
    expect(translate('en', key)).toBe('Welcome to KORVAN Dedod');
  });

  it('looks only into the given language and answers a missing key itself', () => {
    // Guards: a fall-back to the other dictionary (or to German) for a missing key.
    const missing = 'nowhere.toBeFound' as TranslationKey;
    expect(translate('en', missing)).toBe('nowhere.toBeFound');
    expect(translate('de', 'navigation.learn')).toBe('Lernen');
    expect(translate('en', 'navigation.learn')).toBe('Study');
  });
});

describe('I18nProvider and useI18n', () => {
  const wrapper =
    (language: string) =>
    ({ children }: { children?: ReactNode }) => (
      <I18nProvider language={language}>{children}</I18nProvider>
    );

  it.each([
    { given: 'en', language: 'en', locale: 'en-US', text: 'Study' },
    { given: 'de', language: 'de', locale: 'de-DE', text: 'Lernen' },
    { given: 'fr', language: 'de', locale: 'de-DE', text: 'Lernen' },
    { given: 'en-US', language: 'de', locale: 'de-DE', text: 'Lernen' },
  ])(
    '$given gives $language with $locale (guards: a code without dictionary passed on)',
    ({ given, language, locale, text }) => {
      const { result } = renderHook(() => useI18n(), { wrapper: wrapper(given) });
      expect(result.current.language).toBe(language);
      expect(result.current.locale).toBe(locale);
      expect(result.current.t('navigation.learn')).toBe(text);
    },
  );

  it('keeps the context value while the language stays, and renews it when it changes', () => {
    // Guards: every screen re-rendering with each render of the root.
    const seen: unknown[] = [];
    function Probe() {
      const value = useI18n();
      seen.push(value);
      return <span>{value.t('navigation.overview')}</span>;
    }
    const { rerender } = render(
      <I18nProvider language="fr">
        <Probe />
      </I18nProvider>,
    );
    rerender(
      <I18nProvider language="es">
        <Probe />
      </I18nProvider>,
    );
    expect(seen[0]).toBe(seen[seen.length - 1]);
    rerender(
      <I18nProvider language="en">
        <Probe />
      </I18nProvider>,
    );
    expect(screen.getByText('Overview')).toBeTruthy();
    expect(seen[seen.length - 1]).not.toBe(seen[0]);
  });

  it('fails outside the provider with its message', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useI18n())).toThrow('useI18n must be used inside I18nProvider.');
    vi.restoreAllMocks();
  });
});
