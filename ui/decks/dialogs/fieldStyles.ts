// The looks the decks screen's dialog forms share: a text field and the error box under it.
export const fieldClass =
  'w-full rounded-xl border bg-background/55 px-3 py-2 text-sm outline-none focus-visible:border-ring focus-visible:ring-3 focus-visible:ring-ring/30 disabled:opacity-50';

export const errorBoxClass =
  'rounded-xl border border-destructive/40 bg-destructive/10 px-3 py-2 text-sm text-destructive';
