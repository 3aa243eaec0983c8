// The short time labels of a session: how far away a rating's due time is, and the countdown
// of the waiting screen.

const MINUTE_MS = 60_000;

/** Minutes below 60, hours below 48, else days; each rounded up, in the locale's short unit. */
export function formatDueIn(due: Date, locale: string, now: Date = new Date()): string {
  const minutes = Math.max(1, Math.ceil((due.getTime() - now.getTime()) / MINUTE_MS));
  if (minutes < 60) return formatUnit(minutes, 'minute', locale);
  const hours = Math.ceil(minutes / 60);
  if (hours < 48) return formatUnit(hours, 'hour', locale);
  return formatUnit(Math.ceil(hours / 24), 'day', locale);
}

function formatUnit(value: number, unit: 'minute' | 'hour' | 'day', locale: string): string {
  return new Intl.NumberFormat(locale, { style: 'unit', unit, unitDisplay: 'short' }).format(value);
}

/** "m:ss": 0 → "0:00", 65 → "1:05", 600 → "10:00". */
export function formatCountdown(seconds: number): string {
  const whole = Math.max(0, Math.floor(seconds));
  return `${Math.floor(whole / 60)}:${String(whole % 60).padStart(2, '0')}`;
}
