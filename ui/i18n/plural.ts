// Counted texts: a key that comes as "…One" and "…Many" gives the form a count needs.
import type { Translate, TranslationKey, TranslationParams } from './translate';

/** The keys whose texts come in both forms, named without their ending. */
export type PluralKey = {
  [K in TranslationKey]: K extends `${infer Base}One`
    ? `${Base}Many` extends TranslationKey
      ? Base
      : never
    : never;
}[TranslationKey];

// German and English share their rule: the singular for exactly one, the plural for everything
// else, 0 and fractions included.
const RULES = new Intl.PluralRules('en-US');

/** The key of the form that `count` takes. */
export function pluralKey(key: PluralKey, count: number): TranslationKey {
  return `${key}${RULES.select(count) === 'one' ? 'One' : 'Many'}` as TranslationKey;
}

/** The text of `count` in its form, `count` filled in along with the other parameters. */
export function countText(
  t: Translate,
  key: PluralKey,
  count: number,
  params: TranslationParams = {},
): string {
  return t(pluralKey(key, count), { ...params, count });
}
