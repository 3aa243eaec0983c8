// How the next-due list marks a card: a coloured dot for its urgency and a short "in …" text,
// both against one time, so a red dot never stands beside "in 1 min".
import type { Translate } from '@/i18n/translate';
import { countText } from '@/i18n/plural';

const MINUTE_MS = 60_000;
const HOUR_MS = 3_600_000;

/** Brand: never scheduled; danger: due; warning: within the hour; info: later. */
export function dueDotClass(dueAt: string | null, now: number = Date.now()): string {
  if (dueAt === null) return 'bg-brand';
  const left = new Date(dueAt).getTime() - now;
  if (left <= 0) return 'bg-danger';
  if (left <= HOUR_MS) return 'bg-warning';
  return 'bg-info';
}

/** Minutes below 60, hours below 24, else days, each rounded up; due or unscheduled: now. */
export function formatDueIn(dueAt: string | null, reference: number, t: Translate): string {
  if (dueAt === null) return t('right.now');
  const left = new Date(dueAt).getTime() - reference;
  if (!(left > 0)) return t('right.now');
  const minutes = Math.ceil(left / MINUTE_MS);
  if (minutes < 60) return t('right.inMinutes', { count: minutes });
  const hours = Math.ceil(minutes / 60);
  if (hours < 24) return t('right.inHours', { count: hours });
  return countText(t, 'right.inDays', Math.ceil(hours / 24));
}

/**
 * The next moment after `now` at which the dot or the text of a card due at `dueAt` can change:
 * both change only where the time left crosses a whole minute. Null when it never changes again
 * (never scheduled, or due already).
 */
export function nextDueLabelChange(dueAt: string | null, now: number): number | null {
  if (dueAt === null) return null;
  const due = new Date(dueAt).getTime();
  const left = due - now;
  if (!(left > 0)) return null;
  return due - (Math.ceil(left / MINUTE_MS) - 1) * MINUTE_MS;
}
