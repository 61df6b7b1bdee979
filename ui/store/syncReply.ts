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

type FieldKind = 'text' | 'number' | 'list' | 'object';

// The fields the screens read from each list's records, by kind. A field may be absent or null;
// a value of another kind (a number as a name, a text as the parts list) would break the screens
// that show the record, so the reply is refused instead of stored.
const FIELDS: Record<'work_orders' | 'customers' | 'inventory', Record<string, FieldKind>> = {
  customers: {
    name: 'text', phone: 'text', document_id: 'text', email: 'text', address: 'text', created_at: 'text', updated_at: 'text',
  },
  work_orders: {
    order_number: 'text', customer_id: 'text', device_id: 'text', brand: 'text', model: 'text', exact_model: 'text',
    color: 'text', imei_or_serial: 'text', security_type: 'text', security_code: 'text', reported_issue: 'text',
    technical_diagnosis: 'text', internal_notes: 'text', public_notes: 'text', status: 'text', assigned_technician: 'text',
    customer_signature: 'text', created_at: 'text', updated_at: 'text', ready_at: 'text', delivered_at: 'text',
    warranty_claimed_at: 'text', warranty_claim_reason: 'text', warranty_rework_notes: 'text',
    labor_price: 'number', parts_total: 'number', discount: 'number', total_price: 'number', advance_payment: 'number',
    remaining_balance: 'number', warranty_days: 'number',
    used_parts: 'list', security_pattern: 'list', checklist: 'object', accessories: 'object', customer: 'object',
  },
  inventory: {
    sku: 'text', barcode: 'text', name: 'text', category: 'text', brand: 'text', location: 'text', updated_at: 'text',
    cost_price: 'number', sale_price: 'number', wholesale_price: 'number', stock: 'number', min_stock: 'number',
    compatible_models: 'list',
  },
};

// Every record this interface writes carries these; a record without them is a stub that would
// replace a whole local record, so the reply is refused.
const REQUIRED: Record<keyof typeof FIELDS, string[]> = {
  customers: ['name'],
  work_orders: ['order_number', 'status'],
  inventory: ['name'],
};

function hasKind(value: unknown, kind: FieldKind): boolean {
  if (value === undefined || value === null) return true;
  if (kind === 'text') return typeof value === 'string';
  if (kind === 'number') return typeof value === 'number' && Number.isFinite(value);
  if (kind === 'list') return Array.isArray(value);
  return isPlainObject(value);
}

function readList<T>(updates: Record<string, unknown>, key: keyof typeof FIELDS): T[] {
  const list = updates[key];
  if (list === undefined || list === null) return [];
  if (!Array.isArray(list)) throw new Error(`server_updates.${key} no es una lista`);
  list.forEach((record, index) => {
    if (!isPlainObject(record) || typeof record.id !== 'string' || record.id === '') {
      throw new Error(`server_updates.${key}[${index}] no tiene id`);
    }
    for (const [field, kind] of Object.entries(FIELDS[key])) {
      if (!hasKind(record[field], kind)) throw new Error(`server_updates.${key}[${index}].${field} tiene un tipo no válido`);
    }
    for (const field of REQUIRED[key]) {
      if (typeof record[field] !== 'string') throw new Error(`server_updates.${key}[${index}] no trae ${field}`);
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
