// Work-order numbering: "OT-" + year + "-" + (stored orders + 1), at least four digits.
import { offlineDb } from '../store/db';

export function formatOrderNumber(storedCount: number, year: number): string {
  return `OT-${year}-${String(storedCount + 1).padStart(4, '0')}`;
}

/** The number the next saved order gets; every stored order counts, of any year. */
export async function nextOrderNumber(now: Date = new Date()): Promise<string> {
  const storedCount = await offlineDb.work_orders.count();
  return formatOrderNumber(storedCount, now.getFullYear());
}
