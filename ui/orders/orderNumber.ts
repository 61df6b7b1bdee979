// Work-order numbering: "OT-" + year + "-" + (stored orders + 1), at least four digits.
import type { OfflineDB } from '../store/db';

export function formatOrderNumber(storedCount: number, year: number): string {
  return `OT-${year}-${String(storedCount + 1).padStart(4, '0')}`;
}

/** The number the next saved order gets; every stored order counts, of any year. Call it inside the
 *  save's transaction, so two saves at once (two windows) never take one number. */
export async function nextOrderNumber(db: OfflineDB, now: Date = new Date()): Promise<string> {
  const storedCount = await db.work_orders.count();
  return formatOrderNumber(storedCount, now.getFullYear());
}
