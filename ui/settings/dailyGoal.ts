const MIN_GOAL = 1;
const MAX_GOAL = 500;

/**
 * The goal a typed text stands for: its leading base-10 integer ("12.7" is 12), clamped to
 * 1 … 500; null when the text does not start with a number.
 */
export function parseDailyGoal(text: string): number | null {
  const parsed = Number.parseInt(text, 10);
  if (Number.isNaN(parsed)) return null;
  return clampDailyGoal(parsed);
}

export function clampDailyGoal(goal: number): number {
  return Math.min(MAX_GOAL, Math.max(MIN_GOAL, goal));
}
