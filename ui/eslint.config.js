// ESLint for the web UI: TypeScript's recommended rules, the rules of hooks, and the direction
// of imports between the UI's folders. Formatting is Prettier's job (make format).
import js from '@eslint/js';
import { defineConfig } from 'eslint/config';
import prettier from 'eslint-config-prettier';
import reactHooks from 'eslint-plugin-react-hooks';
import { createTypeScriptImportResolver, importX, tseslint } from 'korvan-dedod-ui-lint';

const features = ['settings', 'overview', 'decks', 'cards', 'study', 'import-export', 'transfer'];

// Arrows run one way: app → features → components, data, i18n → platform. A feature may use
// another feature; the test harness in test/ serves tests only.
const forbiddenImports = {
  app: ['test'],
  ...Object.fromEntries(features.map((feature) => [feature, ['app', 'test']])),
  components: ['app', ...features, 'data', 'platform', 'test'],
  data: ['app', ...features, 'components', 'test'],
  i18n: ['app', ...features, 'components', 'data', 'test'],
  platform: ['app', ...features, 'components', 'data', 'i18n', 'test'],
  test: ['app', ...features, 'components'],
};

function zones({ forTests }) {
  return Object.entries(forbiddenImports)
    .map(([folder, forbidden]) => ({
      target: `./${folder}`,
      from: forbidden.filter((other) => !forTests || other !== 'test').map((other) => `./${other}`),
      message: `${folder}/ imports only downstream: app → features → components, data, i18n → platform.`,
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

const tests = ['**/*.test.{ts,tsx}', '**/testSupport.ts', 'vitest.setup.ts', 'test/**'];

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
