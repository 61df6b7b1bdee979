// Storing a counter sale and a petty-cash expense.
//
// A check-out lowers each sold part's stock (not queued), adds the DIRECT_SALE movement and
// queues the sale, all in one transaction: when any write fails nothing of the sale is stored.
import { readMoney } from '../shared/money';
import { nowIso } from '../store/ids';
import { saveSynced, saveSyncedBuilt, type SyncedChange } from '../store/saveSynced';
import { syncManager, type SyncManager } from '../store/sync';
import type { CartLine, CashMovement, DirectSalePayload, ExpensePayload, PaymentMethod, SaleReceipt } from '../store/types';
import { cartTotal } from './cart';

export const SALE_FAILED_MESSAGE = 'No se pudo registrar la venta: no se guardó ningún cambio. Intenta de nuevo.';
export const EXPENSE_FAILED_MESSAGE = 'No se pudo registrar el gasto: no se guardó ningún cambio. Intenta de nuevo.';
export const EXPENSE_INVALID_MESSAGE = 'Escribe un monto mayor que 0 (por ejemplo 12,35) y el concepto del gasto.';
export const WALK_IN_CUSTOMER = 'Cliente Mostrador';

export interface SaleRequest {
  cart: CartLine[];
  paymentMethod: PaymentMethod;
  customerName: string;
}

export function saleDescription(cart: CartLine[]): string {
  return 'Venta mostrador: ' + cart.map((line) => `${line.quantity}x ${line.part.name}`).join(', ');
}

/** Stores the sale and returns its receipt; rejects, having stored nothing, when a write fails. */
export async function checkOutSale(request: SaleRequest, manager: SyncManager = syncManager): Promise<SaleReceipt> {
  const cart = request.cart.map((line) => ({ ...line }));
  const saleTime = nowIso();
  const saleId = `sale_${Date.now()}`;
  const total = cartTotal(cart);
  const payload: DirectSalePayload = {
    items: cart.map((line) => ({ part_id: line.part.id, quantity: line.quantity, unit_price: line.part.sale_price, name: line.part.name })),
    total,
    payment_method: request.paymentMethod,
    customer_name: request.customerName,
  };

  await saveSyncedBuilt(['inventory', 'cash_movements'], async (db) => {
    const changes: SyncedChange[] = [];
    for (const line of cart) {
      const stored = await db.inventory.get(line.part.id);
      // A part deleted since it went into the cart is passed over.
      if (!stored) continue;
      changes.push({ entity: 'inventory', action: 'UPDATE', record: { ...stored, stock: Math.max(0, stored.stock - line.quantity) }, queued: false });
    }
    const movement: CashMovement = {
      id: `mov_${Date.now()}`,
      type: 'DIRECT_SALE',
      amount: total,
      payment_method: request.paymentMethod,
      description: saleDescription(cart),
      reference_sale_id: saleId,
      created_at: saleTime,
      synced: false,
    };
    changes.push({ entity: 'cash_movements', action: 'CREATE', record: movement, recordId: saleId, payload });
    return changes;
  }, manager);

  return {
    id: saleId,
    date: saleTime,
    items: cart,
    total,
    customerName: request.customerName.trim() === '' ? WALK_IN_CUSTOMER : request.customerName,
    paymentMethod: request.paymentMethod,
  };
}

/**
 * Stores a petty-cash expense and returns it, or null without writing when the amount is no
 * positive number or the concept is blank. Rejects, having stored nothing, when a write fails.
 */
export async function recordExpense(amountText: string, concept: string, manager: SyncManager = syncManager): Promise<CashMovement | null> {
  const amount = readMoney(amountText).value;
  const description = concept.trim();
  if (amount === null || amount <= 0 || description === '') return null;
  const movement: CashMovement = {
    id: `mov_exp_${Date.now()}`,
    type: 'EXPENSE',
    amount,
    payment_method: 'CASH',
    description,
    created_at: nowIso(),
    synced: false,
  };
  const payload: ExpensePayload = { amount, description, payment_method: 'CASH' };
  await saveSynced([{ entity: 'cash_movements', action: 'CREATE', record: movement, payload }], manager);
  return movement;
}
