import { createHash } from 'node:crypto';
import { createRequire } from 'node:module';
import { resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import tailwindcss from '@tailwindcss/vite';
import type { Plugin } from 'vite';
import { defineConfig } from 'vitest/config';

const uiDir = fileURLToPath(new URL('.', import.meta.url));

// The native shell and its build pick the bundle up from KORVAN_UI_OUT; a bare
// `npm run build` lands next to the C++ build tree.
const outDir = process.env.KORVAN_UI_OUT
  ? resolve(process.env.KORVAN_UI_OUT)
  : resolve(uiDir, '../build/ui-dist');

// The page's Content-Security-Policy, written into the built index.html: everything the page
// loads comes from the program's own origin, images also from the blob: and data: addresses
// the program makes itself. Card texts come from outside; nothing in them may reach the
// network (a remote image would tell its sender when and where a card is studied).
const INLINE_SCRIPT = /<script(?![^>]*\bsrc=)[^>]*>([\s\S]*?)<\/script>/g;

/** The policy for a page whose inline scripts are exactly `inlineScripts`. */
function contentSecurityPolicy(inlineScripts: readonly string[]): string {
  const hashes = inlineScripts.map(
    (script) => `'sha256-${createHash('sha256').update(script, 'utf8').digest('base64')}'`,
  );
  return [
    "default-src 'self'",
    `script-src 'self' ${hashes.join(' ')}`.trim(),
    // React and KaTeX set style attributes; inline styles load nothing.
    "style-src 'self' 'unsafe-inline'",
    "img-src 'self' blob: data:",
    "font-src 'self' data:",
    "media-src 'self' blob: data:",
    "connect-src 'self'",
    "worker-src 'self' blob:",
    "object-src 'none'",
    "frame-src 'none'",
    "base-uri 'none'",
    "form-action 'none'",
  ].join('; ');
}

/** Adds the policy as the first element of the head, hashing the page's own inline scripts. */
function contentSecurityPolicyPlugin(): Plugin {
  return {
    name: 'korvan-content-security-policy',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        const scripts = [...html.matchAll(INLINE_SCRIPT)].map((match) => match[1] ?? '');
        const meta = `<meta http-equiv="Content-Security-Policy" content="${contentSecurityPolicy(scripts)}" />`;
        return html.replace(/<head>/, `<head>\n    ${meta}`);
      },
    },
  };
}

/**
 * A worker has no DOM, but Vite resolves its imports for the browser: a package whose browser
 * build needs the DOM at load (decode-named-character-reference, under the markdown parser)
 * takes its plain build there.
 */
function workerWithoutDom(): Plugin {
  const require = createRequire(import.meta.url);
  const PLAIN_BUILDS = new Set(['decode-named-character-reference']);
  return {
    name: 'korvan-worker-without-dom',
    enforce: 'pre',
    resolveId: (source) => (PLAIN_BUILDS.has(source) ? require.resolve(source) : null),
  };
}

export default defineConfig({
  root: uiDir,
  base: '/',
  plugins: [tailwindcss(), contentSecurityPolicyPlugin()],
  // "@/…" is ui/…, for imports across feature folders (tsconfig.json says the same to tsc).
  resolve: { alias: [{ find: /^@\//, replacement: `${resolve(uiDir)}/` }] },
  // JSX goes through the automatic runtime directly; no React plugin needed.
  oxc: { jsx: { runtime: 'automatic' } },
  // The markdown worker is a module like the page's own chunks.
  worker: { format: 'es', plugins: () => [workerWithoutDom()] },
  build: {
    outDir,
    emptyOutDir: true,
  },
  test: {
    environment: 'jsdom',
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['**/node_modules/**'],
    setupFiles: ['./vitest.setup.ts'],
    globalSetup: ['./test/workerBundles.ts'],
    // Limits for a busy machine (see vitest.setup.ts); a passing test never waits for them.
    testTimeout: 60_000,
    hookTimeout: 60_000,
  },
});
