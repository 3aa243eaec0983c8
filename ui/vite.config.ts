import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import { defineConfig } from 'vitest/config';
import { contentSecurityPolicyPlugin } from './contentSecurityPolicy';

const uiDir = fileURLToPath(new URL('.', import.meta.url));

// The native shell and its build pick the bundle up from KORVAN_UI_OUT; a bare
// `npm run build` lands next to the C++ build tree.
const outDir = process.env.KORVAN_UI_OUT
  ? resolve(process.env.KORVAN_UI_OUT)
  : resolve(uiDir, '../build/ui-dist');

export default defineConfig({
  root: uiDir,
  base: '/',
  plugins: [tailwindcss(), contentSecurityPolicyPlugin()],
  // "@/…" is ui/…, for imports across feature folders (tsconfig.json says the same to tsc).
  resolve: { alias: [{ find: /^@\//, replacement: `${resolve(uiDir)}/` }] },
  // JSX goes through the automatic runtime directly; no React plugin needed.
  oxc: { jsx: { runtime: 'automatic' } },
  build: {
    outDir,
    emptyOutDir: true,
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['**/node_modules/**'],
    setupFiles: ['./vitest.setup.ts'],
  },
});
