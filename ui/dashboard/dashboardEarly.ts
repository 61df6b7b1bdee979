// The dashboard's order figures that the indexes give without reading every order: the pipeline
// counts (`status`), the orders received in the period (`created_at`), the latest orders
// (`updated_at`). The active repairs' balances are not among them: read in one piece, a workshop's
// thousands of active repairs would hold the page for seconds. Each equals what a fold over the whole table
// gives; a figure the indexes cannot give exactly is null, and waits for the whole read. Stored times
// are ISO-8601 texts (as for the cash movements): ranges reach a day further and every time is still
// tested itself; texts that do not begin with a digit are always read.
import { offlineDb } from '../store/db';
import type { WorkOrder } from '../store/types';
import { OrderFold, RECENT_COUNT, WAITING_STATUSES } from './dashboardFigures';
import { byId } from '../till/movementsSince';

const DAY_MS = 86_400_000;

export interface EarlyOrderFigures {
  waiting: number;
  inRepair: number;
  ready: number;
  received: number | null;
  recentOrders: WorkOrder[] | null;
}

const timeOf = (value: unknown): number => (typeof value === 'string' ? Date.parse(value) : Number.NaN);

/** The orders whose `field` text is at or above `lowest`, and every order whose text does not begin with a digit. */
async function ordersFrom(field: 'created_at' | 'updated_at', lowest: string): Promise<WorkOrder[]> {
  const index = offlineDb.work_orders.where(field);
  const parts = await Promise.all([index.below('0'), index.between(lowest, ':', true, false), index.aboveOrEqual(':')]
    .map((range) => range.toArray()));
  return parts.flat().sort(byId);
}

async function receivedSince(start: number): Promise<number | null> {
  if (!(start > DAY_MS)) return null;
  const orders = await ordersFrom('created_at', new Date(start - DAY_MS).toISOString());
  return orders.filter((order) => timeOf(order.created_at) >= start).length;
}

/**
 * The latest orders: the greatest digit-first `updated_at` texts name a time that every order in the
 * top must reach, so only the orders from a day before it (and the odd texts) are candidates.
 */
async function recentOrders(): Promise<WorkOrder[] | null> {
  const greatest = await offlineDb.work_orders.where('updated_at').between('0', ':', true, false).reverse().limit(RECENT_COUNT).toArray();
  if (greatest.length < RECENT_COUNT) return null;
  const floor = Math.min(...greatest.map((order) => timeOf(order.updated_at)));
  if (!Number.isFinite(floor) || floor <= DAY_MS) return null;
  const candidates = await ordersFrom('updated_at', new Date(floor - DAY_MS).toISOString());
  return new OrderFold().add(candidates).latest.map((entry) => entry.order);
}

/** The order figures the indexes give for a period starting at `start` (epoch ms). */
export async function readEarlyOrderFigures(start: number): Promise<EarlyOrderFigures> {
  // One native count per status: a count over several keys would walk the index a record at a time.
  const count = (status: string) => offlineDb.work_orders.where('status').equals(status).count();
  const [waiting, inRepair, ready, received, recent] = await Promise.all([
    Promise.all([...WAITING_STATUSES].map(count)).then((counts) => counts.reduce((sum, n) => sum + n, 0)),
    count('IN_REPAIR'),
    count('READY'),
    receivedSince(start),
    recentOrders(),
  ]);
  return { waiting, inRepair, ready, received, recentOrders: recent };
}
