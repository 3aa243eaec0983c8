// The linter's plugins that read TypeScript. They need the compiler's classic API, which the
// TypeScript 7 that type-checks the UI no longer ships, so this package keeps them with a
// TypeScript 6 of their own; eslint.config.js takes them from here.
export { default as tseslint } from 'typescript-eslint';
export { default as importX } from 'eslint-plugin-import-x';
export { createTypeScriptImportResolver } from 'eslint-import-resolver-typescript';
