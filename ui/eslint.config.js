// ESLint for the web UI: TypeScript's recommended rules, the rules of hooks, and the direction
// of imports between the UI's folders. Formatting is Prettier's job (make format).
import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import prettier from 'eslint-config-prettier';
import reactHooks from 'eslint-plugin-react-hooks';
import { createTypeScriptImportResolver, importX, tseslint } from 'korvan-dedod-ui-lint';

// The features in layers, top first: a feature imports only the features of the layers below
// its own, never one beside it or above it. What two features share lives below both.
const featureLayers = [
  ['learn'],
  ['overview', 'transfer'],
  ['decks', 'statistics', 'import-export'],
  ['study'],
  ['settings', 'cards'],
];
const features = featureLayers.flat();

/** The features a feature may not import: its own layer's others and every layer above. */
function notBelow(feature) {
  const layer = featureLayers.findIndex((names) => names.includes(feature));
  return featureLayers.slice(0, layer + 1).flatMap((names) => names.filter((n) => n !== feature));
}

// Arrows run one way: app → features (downward among themselves) → components, data, i18n →
// platform; the test harness in test/ serves tests only. Tests and benchmarks may set up their
// data through any feature (a card test makes its deck through the decks' repository).
function forbiddenImports({ forTests }) {
  return {
    app: ['test'],
    ...Object.fromEntries(
      features.map((feature) => [feature, ['app', ...(forTests ? [] : notBelow(feature)), 'test']]),
    ),
    components: ['app', ...features, 'data', 'platform', 'test'],
    data: ['app', ...features, 'components', 'test'],
    i18n: ['app', ...features, 'components', 'data', 'test'],
    platform: ['app', ...features, 'components', 'data', 'i18n', 'test'],
    test: ['app', ...features, 'components'],
  };
}

function zones({ forTests }) {
  return Object.entries(forbiddenImports({ forTests }))
    .map(([folder, forbidden]) => ({
      target: `./${folder}`,
      from: forbidden.filter((other) => !forTests || other !== 'test').map((other) => `./${other}`),
      message: `${folder}/ imports only downward: app → features, layer by layer (see featureLayers) → components, data, i18n → platform.`,
    }))
    .filter((zone) => zone.from.length > 0);
}

// Across folders, imports name their target through the @/ alias, never by climbing out with ../
function noClimbingOut(depth) {
  return {
    files: [`${'*/'.repeat(depth)}*.{ts,tsx}`],
    rules: {
      'no-restricted-imports': [
        'error',
        {
          patterns: [
            {
              regex: `^(\\.\\./){${depth}}`,
              message: 'Import from another folder through the @/ alias.',
            },
          ],
        },
      ],
    },
  };
}

const tests = [
  '**/*.test.{ts,tsx}',
  '**/*.bench.{ts,tsx}',
  '**/testSupport.ts',
  '**/*TestSupport.tsx',
  'vitest.setup.ts',
  'test/**',
];

export default defineConfig(
  js.configs.recommended,
  tseslint.configs.recommended,
  reactHooks.configs.flat.recommended,
  {
    files: ['**/*.{ts,tsx}'],
    plugins: { 'import-x': importX },
    settings: {
      'import-x/resolver-next': [
        createTypeScriptImportResolver({ project: `${import.meta.dirname}/tsconfig.json` }),
      ],
    },
    rules: {
      'import-x/no-restricted-paths': [
        'error',
        { basePath: import.meta.dirname, zones: zones({ forTests: false }) },
      ],
      // Every screen's state hook loads its data from an effect and sets its loading flag there;
      // that is the house pattern, not an accident this rule should flag.
      'react-hooks/set-state-in-effect': 'off',
      // A leading underscore marks a value taken only to leave it out (props split off a rest).
      '@typescript-eslint/no-unused-vars': [
        'error',
        { argsIgnorePattern: '^_', varsIgnorePattern: '^_', ignoreRestSiblings: true },
      ],
    },
  },
  {
    files: tests,
    rules: {
      'import-x/no-restricted-paths': [
        'error',
        { basePath: import.meta.dirname, zones: zones({ forTests: true }) },
      ],
    },
  },
  noClimbingOut(1),
  noClimbingOut(2),
  noClimbingOut(3),
  prettier,
);
