// For tests only: the statistics tests run in a zone far from UTC (and with daylight saving),
// so that a local day and its UTC day differ for most of the hours. Imported first, it also
// reaches the test host, which inherits the environment when the file's first call starts it.
export const TEST_TIME_ZONE = 'Pacific/Auckland';
process.env.TZ = TEST_TIME_ZONE;

/** The ISO time of local `hour` o'clock, `daysAgo` local days before today. */
export function localTime(daysAgo: number, hour = 12, minute = 0, now = new Date()): string {
  return new Date(
    now.getFullYear(),
    now.getMonth(),
    now.getDate() - daysAgo,
    hour,
    minute,
  ).toISOString();
}
