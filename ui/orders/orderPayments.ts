// What an order has already collected on delivery, and what is still owed on it.
import type { OfflineDB } from '../store/db';
import type { WorkOrder } from '../store/types';
import { toCents } from '../shared/money';
import { amountOf } from './orderListLogic';

/** A day's margin for a clock that stamped the payment a little behind the order's delivery. */
const CLOCK_MARGIN_MS = 24 * 60 * 60 * 1000;

/**
 * The sum of the delivery payments stored for the order. Only a delivery takes a payment, and the
 * first delivery stamps `delivered_at` (kept from then on), so an order without it has collected
 * nothing, and an order with it has its payments from that time on: they are read through the date
 * index (a years-old till holds tens of thousands of payments), never the whole table.
 */
export async function collectedOnDelivery(db: OfflineDB, order: Pick<WorkOrder, 'id' | 'delivered_at'>): Promise<number> {
  const delivered = typeof order.delivered_at === 'string' ? Date.parse(order.delivered_at) : Number.NaN;
  const candidates = Number.isFinite(delivered)
    ? db.cash_movements.where('created_at').aboveOrEqual(new Date(delivered - CLOCK_MARGIN_MS).toISOString())
    : order.delivered_at ? db.cash_movements.where('type').equals('REPAIR_PAYMENT') : null;
  if (!candidates) return 0;
  const payments = await candidates
    .filter((movement) => movement.type === 'REPAIR_PAYMENT' && movement.reference_order_id === order.id).toArray();
  return payments.reduce((sum, payment) => sum + amountOf(payment.amount), 0);
}

/**
 * What a delivery collects: the order's balance, but never more than its total less the advance and
 * what earlier deliveries collected (an order edited after a delivery may carry a stale balance).
 */
export function stillOwed(order: WorkOrder, collected: number): number {
  const balance = amountOf(order.remaining_balance);
  if (typeof order.total_price !== 'number' || !Number.isFinite(order.total_price)) return Math.max(0, balance);
  const unpaid = toCents(order.total_price - amountOf(order.advance_payment) - collected);
  return Math.max(0, Math.min(balance, unpaid));
}
