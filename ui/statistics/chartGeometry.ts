// The weekly progress chart's drawing in its 250 × 90 view box: accuracy 0 % lies at y 80 and
// 100 % at y 10; the seven days run from x 10 (oldest) to x 240 (today).
import type { ProgressDay } from './panelQueries';

export interface ChartPoint {
  x: number;
  y: number;
}

/** One point per day with an accuracy; days without one give none, so the line bridges them. */
export function toChartPoints(days: readonly ProgressDay[]): ChartPoint[] {
  const points: ChartPoint[] = [];
  days.forEach((day, index) => {
    if (day.accuracy === null) return;
    points.push({ x: 10 + (index * 230) / 6, y: 80 - (day.accuracy / 100) * 70 });
  });
  return points;
}

/** A smooth curve with horizontal tangents at every point. */
export function buildLinePath(points: readonly ChartPoint[]): string {
  if (points.length === 0) return '';
  const [first, ...rest] = points;
  let path = `M ${first.x} ${first.y}`;
  let previous = first;
  for (const point of rest) {
    const middle = (previous.x + point.x) / 2;
    path += ` C ${middle} ${previous.y}, ${middle} ${point.y}, ${point.x} ${point.y}`;
    previous = point;
  }
  return path;
}

/** The region under the curve down to the bottom edge. */
export function buildAreaPath(points: readonly ChartPoint[], linePath: string): string {
  if (points.length < 2) return '';
  const first = points[0];
  const last = points[points.length - 1];
  return `${linePath} L ${last.x} 90 L ${first.x} 90 Z`;
}

/** The newest day that has an accuracy, which may lie before today. */
export function latestAccuracyDay(days: readonly ProgressDay[]): ProgressDay | undefined {
  for (let i = days.length - 1; i >= 0; i -= 1) {
    if (days[i].accuracy !== null) return days[i];
  }
  return undefined;
}
