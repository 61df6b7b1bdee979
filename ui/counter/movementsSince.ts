// The cash movements from a time on, read through the `created_at` index instead of the whole table.
// Stored times are ISO-8601 texts, which sort as the times they name give or take their zone offset
// (at most 14 hours): the range starts a day early and every reader still tests each time itself.
import { offlineDb } from '../store/db';
import { forEachChunk } from '../store/readInChunks';
import type { CashMovement } from '../store/types';

const DAY_MS = 86_400_000;

/** The lowest `created_at` text a movement at or after `start` (epoch ms) can hold; null for the whole table. */
export function lowestTimeText(start: number): string | null {
  return start > DAY_MS ? new Date(start - DAY_MS).toISOString() : null;
}

/** Whether a movement lies in the range that starts at `lowest` (null: everything). */
export function inRange(movement: CashMovement | undefined, lowest: string | null): movement is CashMovement {
  if (!movement) return false;
  return lowest === null || (typeof movement.created_at === 'string' && movement.created_at >= lowest);
}

/** Every movement whose `created_at` text is at or above `lowest` (null: the whole table, a slice at a time). */
export async function readMovementsFrom(lowest: string | null): Promise<CashMovement[]> {
  if (lowest !== null) return offlineDb.cash_movements.where('created_at').aboveOrEqual(lowest).toArray();
  const all: CashMovement[] = [];
  await forEachChunk(offlineDb.cash_movements, (chunk) => { for (const movement of chunk) all.push(movement); }, 1000);
  return all;
}
