// Small reads that screens need from the local database, so components never query it directly.
import { offlineDb } from './db';
import { SETTINGS_ROW_ID } from './defaults';
import type { Customer, InventoryItem, WorkOrder, WorkshopSettings } from './types';

/** The `customers` record an order names, or null when it names none, there is none, or it cannot be read. */
export async function readOrderCustomer(order: WorkOrder): Promise<Customer | null> {
  if (!order.customer_id) return null;
  try {
    return (await offlineDb.customers.get(order.customer_id)) ?? null;
  } catch {
    return null;
  }
}

/** Every stored customer. Rejects when the table cannot be read. */
export function readAllCustomers(): Promise<Customer[]> {
  return offlineDb.customers.toArray();
}

/** The stored settings row, or undefined when there is none or it cannot be read. */
export async function readSettingsRow(): Promise<WorkshopSettings | undefined> {
  try {
    return await offlineDb.settings.get(SETTINGS_ROW_ID);
  } catch {
    return undefined;
  }
}

/** The inventory items with stock above 0, in table order. Rejects when the table cannot be read. */
export async function readPartsInStock(): Promise<InventoryItem[]> {
  return (await offlineDb.inventory.toArray()).filter((item) => item.stock > 0);
}
