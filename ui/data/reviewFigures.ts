// The two figures every screen shows the same way: the accuracy of reviews and whether a card is due.
//
// Due: a card is due when it was never scheduled or its next review is at or before now. The
// screens read the column `next_review_at`, the study session the `due` of the card's stored
// scheduling state (fsrs_state). A rating writes both from the same moment in one statement, so
// they agree; the screens take the column because it is indexed and counts without reading
// JSON, the session takes the state because it needs the whole scheduling card anyway. A card
// never scheduled has no column value but a state due at its creation, which is due in both.
// In SQL the column is compared as datetime() reads it, to the whole second, so a time written
// with an offset compares by its moment.

/** The column the screens count due cards by. */
export const DUE_COLUMN = 'next_review_at';

/** SQL: the due time in `column` is at or before now (to the second); NULL when it is NULL. */
export const dueByNowSql = (column: string = DUE_COLUMN): string =>
  `datetime(${column}) <= datetime('now')`;

/** A due time read from the column (null: never scheduled) is due by `now`. */
export function isDueAt(dueAt: string | null, now: Date): boolean {
  return dueAt === null || new Date(dueAt).getTime() <= now.getTime();
}

/** A scheduling card's due moment is at or before `now`. */
export function isDueBy(due: Date, now: Date): boolean {
  return due.getTime() <= now.getTime();
}

/** Whole percent of reviews rated Good or Easy (halves round up); 0 without reviews. */
export function accuracyPercent({ successful, total }: { successful: number; total: number }) {
  if (total <= 0) return 0;
  return Math.floor((successful / total) * 100 + 0.5);
}
