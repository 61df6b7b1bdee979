// Geometry of the 3x3 unlock-pattern pad, in a 300 x 300 unit space.

export const PAD_SIZE = 300;
export const HIT_RADIUS = 35;

/** Centre of dot n (1-9), numbered row by row from the top left. */
export function dotCentre(dot: number): { x: number; y: number } {
  return { x: 50 + ((dot - 1) % 3) * 100, y: 50 + Math.floor((dot - 1) / 3) * 100 };
}

export const DOTS = [1, 2, 3, 4, 5, 6, 7, 8, 9] as const;

/** The first dot whose centre lies closer than the hit radius, or null. */
export function hitDot(x: number, y: number): number | null {
  for (const dot of DOTS) {
    const centre = dotCentre(dot);
    if (Math.hypot(x - centre.x, y - centre.y) < HIT_RADIUS) return dot;
  }
  return null;
}

/** A pointer position in the pad's units, from its offset in a box drawn `width` x `height` pixels. */
export function toPadUnits(offsetX: number, offsetY: number, width: number, height: number): { x: number; y: number } {
  return { x: (offsetX * PAD_SIZE) / (width || 1), y: (offsetY * PAD_SIZE) / (height || 1) };
}

/** The pattern after the pointer passes over `dot`: each dot at most once, in the order reached. */
export function extendPattern(pattern: readonly number[], dot: number | null): number[] | null {
  if (dot === null || pattern.includes(dot)) return null;
  return [...pattern, dot];
}
