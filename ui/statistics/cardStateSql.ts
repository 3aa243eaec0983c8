// What the statistics need of a card's stored scheduling state (`fsrs_state`) and due time
// (`next_review_at`), as SQL expressions. The index idx_cards_statistics keeps their values beside
// each card's id and deck, so that a load reads them from the index instead of parsing every
// card's JSON; idx_cards_deck_statistics keeps each deck's due times in order and
// idx_cards_deck_class each deck's classes, so that the cards due in a span, or of a class, are
// counted by walking those entries alone. SQLite takes a value from an index only where a query
// spells the expression exactly as the index does: both use the texts below, and a test holds
// the schema steps to them.

/** A card's `fsrs_state`, read from the row being indexed or queried. */
const STATE = 'fsrs_state';

/** Exactly the text `Date.prototype.toISOString` writes, years 0000 to 9999. */
const ISO_TIME =
  "'[0-9][0-9][0-9][0-9]-[0-1][0-9]-[0-3][0-9]T[0-2][0-9]:[0-5][0-9]:[0-5][0-9].[0-9][0-9][0-9]Z'";

/**
 * Milliseconds since 1970 of an ISO text as `toISOString` writes it, else NULL. The round trip
 * through strftime refuses what JavaScript would read differently, such as 30 February or 24:00.
 * The pattern comes first so that the date functions never see 'now', which an index forbids.
 */
function isoMilliseconds(text: string): string {
  return (
    `CASE WHEN ${text} GLOB ${ISO_TIME} THEN ` +
    `CASE WHEN strftime('%Y-%m-%dT%H:%M:%fZ', ${text}, '+0 seconds') = ${text} ` +
    `THEN unixepoch(${text}) * 1000 + CAST(substr(${text}, 21, 3) AS INTEGER) END END`
  );
}

const member = (key: string) => `json_extract(${STATE}, '$.${key}')`;
const memberType = (key: string) => `coalesce(json_type(${STATE}, '$.${key}'), '')`;
const isNumber = (key: string) => `${memberType(key)} IN ('integer', 'real')`;
/** JSON.parse keeps the last of repeated keys, json_extract the first. */
const isRepeated = (key: string) =>
  `json_type(json_remove(${STATE}, '$.${key}'), '$.${key}') IS NOT NULL`;
const READ_KEYS = ['state', 'stability', 'last_review', 'lapses', 'difficulty'];

/** A member of a state that is JSON text, else NULL; only meaningful where the class is known. */
const stateMember = (key: string) =>
  `CASE WHEN typeof(${STATE}) = 'text' THEN CASE WHEN json_valid(${STATE}) THEN ${member(key)} END END`;

/** The smallest stability taken here; a smaller one is left to JavaScript. */
export const MIN_STABILITY = 0.001;

/** Card classes the expression `CARD_CLASS` yields; NULL leaves the card to JavaScript. */
export const CardClass = { Untracked: 0, New: 1, Reviewed: 2 } as const;

/**
 * Untracked (0): no state, or a reviewed state without a last review or without a numeric
 * stability. New (1): the state New, whose retrievability is 0. Reviewed (2): a reviewed state
 * with its last review as ISO text and numbers for stability (at least `MIN_STABILITY`), lapses
 * and difficulty. NULL for everything else: text the two JSON readers could take differently
 * (escapes, NUL, repeated keys), and values whose handling by the library is not plain.
 */
export const CARD_CLASS = [
  'CASE',
  `WHEN ${STATE} IS NULL OR ${STATE} = '' THEN 0`,
  `WHEN typeof(${STATE}) <> 'text' THEN NULL`,
  `WHEN instr(${STATE}, char(92)) > 0 OR instr(${STATE}, char(0)) > 0 THEN NULL`,
  `WHEN NOT json_valid(${STATE}) THEN NULL`,
  `WHEN ${READ_KEYS.map(isRepeated).join(' OR ')} THEN NULL`,
  `WHEN NOT ${isNumber('state')} THEN NULL`,
  `WHEN ${member('state')} = 0 THEN CASE WHEN ${isNumber('difficulty')} THEN 1 END`,
  `WHEN ${memberType('last_review')} <> 'text' OR ${member('last_review')} = '' THEN 0`,
  `WHEN (${isoMilliseconds(member('last_review'))}) IS NULL THEN NULL`,
  `WHEN NOT ${isNumber('stability')} THEN 0`,
  `WHEN ${member('stability')} < ${MIN_STABILITY} THEN NULL`,
  `WHEN ${isNumber('lapses')} AND ${isNumber('difficulty')} THEN 2`,
  'END',
].join(' ');

export const CARD_STABILITY = stateMember('stability');
export const CARD_LAPSES = stateMember('lapses');
export const CARD_DIFFICULTY = stateMember('difficulty');
/** The last review in milliseconds; meaningful for class 2. */
export const CARD_LAST_REVIEW_MS =
  `CASE WHEN typeof(${STATE}) = 'text' THEN CASE WHEN json_valid(${STATE}) THEN ` +
  `${isoMilliseconds(member('last_review'))} END END`;

/** Marks a due time that JavaScript reads itself. */
export const ODD_DUE = 'odd';

/** NULL when never scheduled, else the due time in milliseconds, or 'odd' (text sorts last). */
export const CARD_DUE_MS =
  "CASE WHEN next_review_at IS NULL THEN NULL WHEN typeof(next_review_at) <> 'text' " +
  `THEN '${ODD_DUE}' ELSE coalesce(${isoMilliseconds('next_review_at')}, '${ODD_DUE}') END`;

export const CARD_STATISTICS_INDEX = 'idx_cards_statistics';

export const CARD_STATISTICS_INDEX_SQL =
  `CREATE INDEX IF NOT EXISTS ${CARD_STATISTICS_INDEX} ON cards (id, deck_id, ` +
  [CARD_CLASS, CARD_STABILITY, CARD_LAST_REVIEW_MS, CARD_LAPSES, CARD_DIFFICULTY, CARD_DUE_MS].join(
    ', ',
  ) +
  ')';

export const CARD_DECK_DUE_INDEX = 'idx_cards_deck_statistics';

export const CARD_DECK_DUE_INDEX_SQL = `CREATE INDEX IF NOT EXISTS ${CARD_DECK_DUE_INDEX} ON cards (deck_id, ${CARD_DUE_MS})`;

export const CARD_DECK_CLASS_INDEX = 'idx_cards_deck_class';

export const CARD_DECK_CLASS_INDEX_SQL = `CREATE INDEX IF NOT EXISTS ${CARD_DECK_CLASS_INDEX} ON cards (deck_id, ${CARD_CLASS})`;
