// Reading the local service's push-pull reply. The reply is outside input: anything that does
// not have the documented shape is refused before a single record is written.
import type { Customer, InventoryItem, WorkOrder, WorkshopSettings } from './types';

export interface ServerUpdates {
  work_orders: WorkOrder[];
  customers: Customer[];
  inventory: InventoryItem[];
  workshop_settings: Partial<Record<keyof WorkshopSettings, unknown>> | null;
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function readList<T>(updates: Record<string, unknown>, key: string): T[] {
  const list = updates[key];
  if (list === undefined || list === null) return [];
  if (!Array.isArray(list)) throw new Error(`server_updates.${key} no es una lista`);
  list.forEach((record, index) => {
    if (!isPlainObject(record) || typeof record.id !== 'string' || record.id === '') {
      throw new Error(`server_updates.${key}[${index}] no tiene id`);
    }
  });
  return list as T[];
}

/**
 * The updates of a reply, or null when it carries none. Throws when the reply is not an object
 * (the JSON value null included) or its updates are malformed.
 */
export function readServerUpdates(reply: unknown): ServerUpdates | null {
  if (!isPlainObject(reply)) throw new Error('Respuesta del servidor no válida');
  const updates = reply.server_updates;
  if (updates === undefined || updates === null) return null;
  if (!isPlainObject(updates)) throw new Error('server_updates no es un objeto');
  const settings = updates.workshop_settings;
  if (settings !== undefined && settings !== null && !isPlainObject(settings)) {
    throw new Error('server_updates.workshop_settings no es un objeto');
  }
  return {
    work_orders: readList<WorkOrder>(updates, 'work_orders'),
    customers: readList<Customer>(updates, 'customers'),
    inventory: readList<InventoryItem>(updates, 'inventory'),
    workshop_settings: isPlainObject(settings) ? settings : null,
  };
}
