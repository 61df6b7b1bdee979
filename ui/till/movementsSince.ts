// Cash movements of a period or of one day, read through the `created_at` index instead of the
// whole table. Stored times are ISO-8601 texts, which sort as the times they name give or take their
// zone offset (at most 14 hours): ranges reach a day further each way and every reader still tests
// each time itself.
import { offlineDb } from '../store/db';
import { forEachChunk } from '../store/readInChunks';
import type { CashMovement } from '../store/types';
import { movementsOfDay } from './cashClosing';

const DAY_MS = 86_400_000;

/** Ascending key order, as a read of the whole table gives. */
export const byId = <T extends { id: string }>(a: T, b: T) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0);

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


/**
 * The movements of a closing day (YYYY-MM-DD, the workshop's local day), in key order, as
 * `movementsOfDay` takes them from the whole table. Read: the ISO texts from a day before the
 * local day to a day after it, and the texts that do not begin with a digit (other written forms
 * of a time); an empty or unreadable date reads the whole table.
 */
export async function readMovementsOfDay(date: string): Promise<CashMovement[]> {
  const [year, month, day] = date.split('-').map(Number);
  const midnight = new Date(year, month - 1, day).getTime();
  if (!/^\d{4}-\d{2}-\d{2}$/.test(date) || Number.isNaN(midnight)) return movementsOfDay(await readMovementsFrom(null), date);
  const index = offlineDb.cash_movements.where('created_at');
  const parts = await Promise.all([
    index.below('0').toArray(),
    index.between(new Date(midnight - DAY_MS).toISOString(), new Date(midnight + 2 * DAY_MS).toISOString(), true, true).toArray(),
    index.aboveOrEqual(':').toArray(),
  ]);
  return movementsOfDay(parts.flat().sort(byId), date);
}
