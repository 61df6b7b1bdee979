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

/**
 * The parts whose SKU or barcode equals `code` ignoring letter case, in key order, found through
 * the two indexes instead of reading the whole table at every scan. Empty when nothing can be read.
 */
export async function readPartsWithCode(code: string): Promise<InventoryItem[]> {
  try {
    const [bySku, byBarcode] = await Promise.all([
      offlineDb.inventory.where('sku').equalsIgnoreCase(code).toArray(),
      offlineDb.inventory.where('barcode').equalsIgnoreCase(code).toArray(),
    ]);
    const unique = new Map([...bySku, ...byBarcode].map((part) => [part.id, part]));
    return [...unique.values()].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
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
