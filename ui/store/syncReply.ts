// Reading the local service's push-pull reply. The reply is outside input. One that does not
// have the documented shape (not an object, updates or a list of another kind) is refused before
// a single record is written. A damaged record inside a list is left out and named, so the
// service's other records still arrive and the exchange can move on.
import type { Customer, InventoryItem, WorkOrder, WorkshopSettings } from './types';

export interface ServerUpdates {
  work_orders: WorkOrder[];
  customers: Customer[];
  inventory: InventoryItem[];
  workshop_settings: Partial<Record<keyof WorkshopSettings, unknown>> | null;
  /** Why each left-out record was left out, in reply order. */
  damaged: string[];
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

type FieldKind = 'text' | 'number' | 'list' | 'object';

// The fields the screens read from each list's records, by kind. A field may be absent or null;
// a value of another kind (a number as a name, a text as the parts list) would break the screens
// that show the record, so the record is left out instead of stored.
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
// replace a whole local record, so it is left out.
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

/** What is wrong with one record of a list, or null when it can be stored. */
function recordProblem(key: keyof typeof FIELDS, record: unknown, index: number): string | null {
  if (!isPlainObject(record) || typeof record.id !== 'string' || record.id === '') return `server_updates.${key}[${index}] no tiene id`;
  for (const [field, kind] of Object.entries(FIELDS[key])) {
    if (!hasKind(record[field], kind)) return `server_updates.${key}[${index}].${field} tiene un tipo no válido`;
  }
  for (const field of REQUIRED[key]) {
    if (typeof record[field] !== 'string') return `server_updates.${key}[${index}] no trae ${field}`;
  }
  return null;
}

/** The list's records that can be stored; why each other one cannot goes to `damaged`. */
function readList<T>(updates: Record<string, unknown>, key: keyof typeof FIELDS, damaged: string[]): T[] {
  const list = updates[key];
  if (list === undefined || list === null) return [];
  if (!Array.isArray(list)) throw new Error(`server_updates.${key} no es una lista`);
  return list.filter((record, index) => {
    const problem = recordProblem(key, record, index);
    if (problem !== null) damaged.push(problem);
    return problem === null;
  }) as T[];
}

/**
 * The updates of a reply, or null when it carries none. Throws when the reply is not an object
 * (the JSON value null included) or its updates are not shaped as documented; damaged records
 * are left out of the lists and named in `damaged`.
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
  const damaged: string[] = [];
  return {
    work_orders: readList<WorkOrder>(updates, 'work_orders', damaged),
    customers: readList<Customer>(updates, 'customers', damaged),
    inventory: readList<InventoryItem>(updates, 'inventory', damaged),
    workshop_settings: isPlainObject(settings) ? settings : null,
    damaged,
  };
}
