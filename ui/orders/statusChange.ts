// Moving a work order to another status from the order list. Delivering an order with a balance
// collects it as a cash payment. The stored order is read, and the order, the payment and both
// queue entries are written, in one transaction: a failure writes nothing, and a second delivery
// (a retry, a double click) reads the balance the first one already collected.
import { saveSyncedBuilt, type SyncedChange } from '../store/saveSynced';
import type { CashMovement, RepairPaymentPayload, WorkOrder, WorkOrderStatus } from '../store/types';
import { amountOf } from './orderListLogic';

export const STATUS_CHANGE_FAILED = 'No se pudo cambiar el estado de la orden';

export interface StatusChange {
  order: WorkOrder;
  /** The payment collected on delivery, when the order had a balance. */
  payment: CashMovement | null;
}

/** The changed order and the delivery payment, for a stored order moved to `next` at `stamp`. */
export function applyStatusChange(stored: WorkOrder, next: WorkOrderStatus, stamp: string, epochMs: number): StatusChange {
  const order: WorkOrder = { ...stored, status: next, updated_at: stamp };
  if (next === 'READY' && !stored.ready_at) order.ready_at = stamp;
  if (next === 'DELIVERED' && !stored.delivered_at) order.delivered_at = stamp;
  const balance = amountOf(stored.remaining_balance);
  if (next !== 'DELIVERED' || balance <= 0) return { order, payment: null };

  order.remaining_balance = 0;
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

export function repairPaymentPayload(payment: CashMovement): RepairPaymentPayload {
  return { type: 'REPAIR_PAYMENT', amount: payment.amount, payment_method: 'CASH', reference_order_id: payment.reference_order_id ?? '' };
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
    const { order, payment } = applyStatusChange(stored, next, new Date(now).toISOString(), now);
    changed = order;
    const changes: SyncedChange[] = [];
    if (payment) changes.push({ entity: 'cash_movements', action: 'CREATE', record: payment, payload: repairPaymentPayload(payment) });
    changes.push({ entity: 'work_orders', action: 'UPDATE', record: order });
    return changes;
  });
  return changed;
}
