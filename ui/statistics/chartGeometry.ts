// The weekly progress chart's drawing in its 250 × 90 view box: accuracy 0 % lies at y 80 and
// 100 % at y 10; the seven days run from x 10 (oldest) to x 240 (today). The points, the grid
// lines and the axis labels all take their height from `accuracyY`, so a label sits on its line
// however tall the drawing is stretched.
import type { ProgressDay } from './panelQueries';

export const CHART_WIDTH = 250;
export const CHART_HEIGHT = 90;
const TOP_Y = 10;
const BOTTOM_Y = 80;

/** The y of `accuracy` percent in the view box. */
export function accuracyY(accuracy: number): number {
  return BOTTOM_Y - (accuracy / 100) * (BOTTOM_Y - TOP_Y);
}

export interface AxisTick {
  label: string;
  /** The grid line's y in the view box. */
  y: number;
  /** The same height as a share of the drawing's height, for the label column beside it. */
  topPercent: number;
}

/** The five grid lines with their labels, top to bottom. */
export const AXIS_TICKS: readonly AxisTick[] = [100, 75, 50, 25, 0].map((accuracy) => ({
  label: accuracy === 100 ? '100%' : String(accuracy),
  y: accuracyY(accuracy),
  topPercent: (accuracyY(accuracy) / CHART_HEIGHT) * 100,
}));

export interface ChartPoint {
  x: number;
  y: number;
}

/** One point per day with an accuracy; days without one give none, so the line bridges them. */
export function toChartPoints(days: readonly ProgressDay[]): ChartPoint[] {
  const points: ChartPoint[] = [];
  days.forEach((day, index) => {
    if (day.accuracy === null) return;
    points.push({ x: 10 + (index * 230) / 6, y: accuracyY(day.accuracy) });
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
  return `${linePath} L ${last.x} ${CHART_HEIGHT} L ${first.x} ${CHART_HEIGHT} Z`;
}

/** The newest day that has an accuracy, which may lie before today. */
export function latestAccuracyDay(days: readonly ProgressDay[]): ProgressDay | undefined {
  for (let i = days.length - 1; i >= 0; i -= 1) {
    if (days[i].accuracy !== null) return days[i];
  }
  return undefined;
}
