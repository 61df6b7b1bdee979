// The counter's reads of the local database, so its components never query it directly.
import { offlineDb } from '../store/db';
import type { CashClosing, CashMovement, InventoryItem, WorkOrder } from '../store/types';

/** Every inventory item in key order; empty when the table cannot be read. */
export async function readPartsOrNone(): Promise<InventoryItem[]> {
  try {
    return await offlineDb.inventory.toArray();
  } catch (error) {
    console.error('Error loading inventory:', error);
    return [];
  }
}

/** Every cash movement in key order. Rejects when the table cannot be read. */
export function readAllCashMovements(): Promise<CashMovement[]> {
  return offlineDb.cash_movements.toArray();
}

/** Every cash closing. Rejects when the table cannot be read. */
export function readAllCashClosings(): Promise<CashClosing[]> {
  return offlineDb.cash_closings.toArray();
}

/** Every work order. Rejects when the table cannot be read. */
export function readAllWorkOrders(): Promise<WorkOrder[]> {
  return offlineDb.work_orders.toArray();
}
