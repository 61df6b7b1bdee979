// One save of the intake form: a new customer and the order (both queued) and, for a new order
// with an advance, the advance as a cash movement (not queued), all in one transaction. An edit
// that changes the advance records the difference in the till, queued.
import { newId, nowIso } from '../store/ids';
import { saveSyncedBuilt, type SyncedChange } from '../store/saveSynced';
import type { CashMovement, Customer, WorkOrder } from '../store/types';
import { toCents } from '../shared/money';
import { FinanceError, financeProblem } from './financeCheck';
import { amountOf } from './orderListLogic';
import { nextOrderNumber } from './orderNumber';
import { collectedOnDelivery } from './orderPayments';
import { repairPaymentPayload } from './statusChange';
import { buildOrderRecord, type WorkOrderDraft } from './workOrderDraft';

export const BLANK_FAULT_MESSAGE = 'Por favor describe la falla o motivo de ingreso del equipo';

export class BlankFaultError extends Error {
  constructor() {
    super(BLANK_FAULT_MESSAGE);
  }
}

/** The customer a save registers: only in new-customer mode with a non-blank name. */
export function newCustomerFrom(draft: WorkOrderDraft, timestamp: string): Customer | null {
  const name = draft.newCustomerName.trim();
  if (!draft.newCustomerMode || name === '') return null;
  return {
    id: newId('cust_'),
    name,
    phone: draft.newCustomerPhone.trim() || 'Sin teléfono',
    document_id: draft.newCustomerDocument.trim(),
    created_at: timestamp,
  };
}

/** Stores the order and returns it as stored. Rejects, having written nothing, when a write fails. */
export async function saveWorkOrder(draft: WorkOrderDraft, stored?: WorkOrder | null): Promise<WorkOrder> {
  if (draft.reported_issue.trim() === '') throw new BlankFaultError();
  const problem = financeProblem(draft, stored);
  if (problem) throw new FinanceError(problem);
  const timestamp = nowIso();
  const customer = newCustomerFrom(draft, timestamp);
  let saved: WorkOrder | null = null;
  // The number is counted inside the save's transaction: a save in another window waits for this one.
  await saveSyncedBuilt(['customers', 'work_orders', 'cash_movements'], async (db) => {
    const orderNumber = stored?.order_number || await nextOrderNumber(db);
    const collected = stored ? await collectedOnDelivery(db, stored) : 0;
    const order = buildOrderRecord(draft, {
      id: newId('wo_'),
      order_number: orderNumber,
      customer_id: customer ? customer.id : draft.customerId,
      timestamp,
    }, stored, collected);
    saved = order;
    return orderChanges(order, customer, stored, timestamp);
  });
  return saved!;
}

/** The records of one save, in the order they are written: the new customer, the order, the advance taken. */
function orderChanges(order: WorkOrder, customer: Customer | null, stored: WorkOrder | null | undefined, timestamp: string): SyncedChange[] {
  const changes: SyncedChange[] = [];
  if (customer) changes.push({ entity: 'customers', action: 'CREATE', record: customer });
  changes.push({ entity: 'work_orders', action: stored ? 'UPDATE' : 'CREATE', record: order });
  const advance = advanceMovement(order, stored, timestamp);
  if (!advance) return changes;
  // A new order's advance is recorded locally only; a change made by an edit reaches the local service.
  if (stored) changes.push({ entity: 'cash_movements', action: 'CREATE', record: advance, payload: repairPaymentPayload(advance) });
  else changes.push({ entity: 'cash_movements', action: 'CREATE', record: advance, queued: false });
  return changes;
}

/** The advance a save takes into the till: a new order's whole advance, an edit's difference (negative for a refund). */
export function advanceMovement(order: WorkOrder, stored: WorkOrder | null | undefined, timestamp: string): CashMovement | null {
  const amount = toCents(order.advance_payment - (stored ? amountOf(stored.advance_payment) : 0));
  if (stored ? amount === 0 : amount <= 0) return null;
  return {
    id: newId('mov_'),
    type: 'REPAIR_ADVANCE',
    amount,
    payment_method: 'CASH',
    description: `${stored ? 'Ajuste de abono orden' : 'Abono inicial orden'} ${order.order_number}`,
    reference_order_id: order.id,
    created_at: timestamp,
    synced: false,
  };
}
