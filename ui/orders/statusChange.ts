// Moving a work order to another status from the order list. Delivering an order with a balance
// collects it as a cash payment. The stored order is read, and the order, the payment and both
// queue entries are written, in one transaction: a failure writes nothing, and a second delivery
// (a retry, a double click) reads the balance the first one already collected.
import { saveSyncedBuilt, type SyncedChange } from '../store/saveSynced';
import type { CashMovement, RepairPaymentPayload, WorkOrder, WorkOrderStatus } from '../store/types';
import { amountOf } from './orderListLogic';
import { collectedOnDelivery, stillOwed } from './orderPayments';

export const STATUS_CHANGE_FAILED = 'No se pudo cambiar el estado de la orden';

export interface StatusChange {
  order: WorkOrder;
  /** The payment collected on delivery, when the order had a balance. */
  payment: CashMovement | null;
}

/**
 * The changed order and the delivery payment, for a stored order moved to `next` at `stamp`;
 * `collected` is what earlier deliveries of the order already took.
 */
export function applyStatusChange(stored: WorkOrder, next: WorkOrderStatus, stamp: string, epochMs: number, collected = 0): StatusChange {
  const order: WorkOrder = { ...stored, status: next, updated_at: stamp };
  if (next === 'READY' && !stored.ready_at) order.ready_at = stamp;
  if (next === 'DELIVERED' && !stored.delivered_at) order.delivered_at = stamp;
  if (next !== 'DELIVERED') return { order, payment: null };
  if (amountOf(stored.remaining_balance) > 0) order.remaining_balance = 0;
  const balance = stillOwed(stored, collected);
  if (balance <= 0) return { order, payment: null };

  const payment: CashMovement = {
    id: `mov_del_${epochMs}`,
    type: 'REPAIR_PAYMENT',
    amount: balance,
    payment_method: 'CASH',
    description: `Cobro entrega orden ${stored.order_number} (${stored.brand} ${stored.model})`,
    reference_order_id: stored.id,
    created_at: stamp,
    synced: false,
  };
  return { order, payment };
}

/** The queued data of an order's payment: one collected on delivery, or an advance changed by an edit. */
export function repairPaymentPayload(payment: CashMovement): RepairPaymentPayload {
  const type = payment.type === 'REPAIR_ADVANCE' ? 'REPAIR_ADVANCE' : 'REPAIR_PAYMENT';
  return { type, amount: payment.amount, payment_method: 'CASH', reference_order_id: payment.reference_order_id ?? '' };
}

/**
 * Stores the move of the order `orderId` to `next` and returns the changed order, or null when the
 * order is no longer stored. Rejects, having written nothing, when a write fails.
 */
export async function changeOrderStatus(orderId: string, next: WorkOrderStatus): Promise<WorkOrder | null> {
  let changed: WorkOrder | null = null;
  await saveSyncedBuilt(['work_orders', 'cash_movements'], async (db) => {
    const stored = await db.work_orders.get(orderId);
    if (!stored) return [];
    const now = Date.now();
    const collected = next === 'DELIVERED' ? await collectedOnDelivery(db, stored) : 0;
    const { order, payment } = applyStatusChange(stored, next, new Date(now).toISOString(), now, collected);
    changed = order;
    const changes: SyncedChange[] = [];
    if (payment) changes.push({ entity: 'cash_movements', action: 'CREATE', record: payment, payload: repairPaymentPayload(payment) });
    changes.push({ entity: 'work_orders', action: 'UPDATE', record: order });
    return changes;
  });
  return changed;
}
