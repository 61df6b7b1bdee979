// What an order has already collected on delivery, and what is still owed on it.
import type { OfflineDB } from '../store/db';
import type { WorkOrder } from '../store/types';
import { toCents } from '../shared/money';
import { amountOf } from './orderListLogic';

/** The sum of the delivery payments stored for the order. */
export async function collectedOnDelivery(db: OfflineDB, orderId: string): Promise<number> {
  const payments = await db.cash_movements.where('type').equals('REPAIR_PAYMENT')
    .filter((movement) => movement.reference_order_id === orderId).toArray();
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
