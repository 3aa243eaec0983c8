// The shown order of multiple-choice options: shuffled, and never the stored order, so that the
// position of an option gives nothing away.

export function sameOrder<T extends { id: string }>(a: readonly T[], b: readonly T[]): boolean {
  return a.length === b.length && a.every((item, index) => item.id === b[index].id);
}

/** Fisher–Yates; a result equal to the input gets its first two entries swapped. */
export function shuffleOptions<T extends { id: string }>(
  options: readonly T[],
  random: () => number = Math.random,
): T[] {
  const shuffled = [...options];
  for (let i = shuffled.length - 1; i >= 1; i -= 1) {
    const j = Math.floor(random() * (i + 1));
    [shuffled[i], shuffled[j]] = [shuffled[j], shuffled[i]];
  }
  if (shuffled.length >= 2 && sameOrder(shuffled, options)) {
    [shuffled[0], shuffled[1]] = [shuffled[1], shuffled[0]];
  }
  return shuffled;
}
