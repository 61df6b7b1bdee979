// The intake form's working values: where they start, and the order record a save builds from them.
import { DEFAULT_ACCESSORIES, DEFAULT_CHECKLIST } from '../store/defaults';
import { toCents } from '../shared/money';
import type { Device, WorkOrder } from '../store/types';
import { computeTotals, type OrderAmounts, type OrderTotals } from './amounts';

export const DEFAULT_COLOR = 'Negro';
export const DEFAULT_TECHNICIAN = 'Técnico Master';
export const DEFAULT_WARRANTY_DAYS = 30;

/** The order fields the form edits, each always present while editing. */
type EditedOrderFields = Required<Pick<WorkOrder,
  | 'brand' | 'model' | 'exact_model' | 'color' | 'imei_or_serial'
  | 'security_type' | 'security_code' | 'security_pattern'
  | 'reported_issue' | 'technical_diagnosis' | 'internal_notes' | 'assigned_technician'
  | 'checklist' | 'accessories'
  | 'labor_price' | 'parts_total' | 'discount' | 'advance_payment' | 'warranty_days'
  | 'customer_signature'>>;

export type AmountKey = 'labor_price' | 'parts_total' | 'discount' | 'advance_payment';

export interface WorkOrderDraft extends EditedOrderFields {
  /** The amounts as typed, for those typed since the form opened; each amount field holds its reading. */
  typedAmounts: Partial<Record<AmountKey, string>>;
  customerId: string;
  newCustomerMode: boolean;
  newCustomerName: string;
  newCustomerPhone: string;
  newCustomerDocument: string;
  deviceSearch: string;
}

/** Where every field starts: a stored order's values (defaults for empty ones), a preselected model, or blank. */
export function initialDraft(initialOrder?: WorkOrder | null, preselectedDevice?: Device | null): WorkOrderDraft {
  const o = initialOrder ?? undefined;
  const device = o ? undefined : preselectedDevice ?? undefined;
  const brand = o?.brand ?? device?.brand ?? '';
  const model = o?.model ?? device?.commercial_name ?? '';
  return {
    typedAmounts: {},
    customerId: o?.customer_id ?? '',
    newCustomerMode: false,
    newCustomerName: '',
    newCustomerPhone: '',
    newCustomerDocument: '',
    deviceSearch: o || device ? `${brand} ${model}` : '',
    brand,
    model,
    exact_model: o?.exact_model ?? device?.exact_model ?? '',
    color: o?.color || DEFAULT_COLOR,
    imei_or_serial: o?.imei_or_serial ?? '',
    security_type: o?.security_type || 'NONE',
    security_code: o?.security_code ?? '',
    security_pattern: [...(o?.security_pattern ?? [])],
    reported_issue: o?.reported_issue ?? '',
    technical_diagnosis: o?.technical_diagnosis ?? '',
    internal_notes: o?.internal_notes ?? '',
    assigned_technician: o?.assigned_technician || DEFAULT_TECHNICIAN,
    checklist: { ...(o?.checklist ?? DEFAULT_CHECKLIST) },
    accessories: { ...(o?.accessories ?? DEFAULT_ACCESSORIES) },
    labor_price: o?.labor_price || 0,
    parts_total: o?.parts_total || 0,
    discount: o?.discount || 0,
    advance_payment: o?.advance_payment || 0,
    warranty_days: o?.warranty_days || DEFAULT_WARRANTY_DAYS,
    customer_signature: o?.customer_signature ?? '',
  };
}

export const AMOUNT_KEYS: readonly AmountKey[] = ['labor_price', 'parts_total', 'discount', 'advance_payment'];

/** An order re-entered under warranty keeps its amounts: its money was already collected and counted. */
export function amountsLocked(stored?: WorkOrder | null): boolean {
  return stored?.status === 'WARRANTY_REWORK';
}

/** The four amounts a save writes: the form's, or the stored ones of a locked order. */
export function draftAmounts(draft: OrderAmounts, stored?: WorkOrder | null): OrderAmounts {
  const source = stored && amountsLocked(stored) ? stored : draft;
  return {
    labor_price: source.labor_price || 0,
    parts_total: source.parts_total || 0,
    discount: source.discount || 0,
    advance_payment: source.advance_payment || 0,
  };
}

/** Whether an edit leaves the stored order's four amounts as they are. */
export function amountsUnchanged(amounts: OrderAmounts, stored?: WorkOrder | null): stored is WorkOrder {
  return !!stored && AMOUNT_KEYS.every((key) => (stored[key] || 0) === amounts[key]);
}

/**
 * The totals a save writes and the form shows. They follow the four amounts, less what the order's
 * deliveries already `collected`, except on an edit that leaves them as stored (always so for a
 * locked order): then the stored totals stay as they are.
 */
export function draftTotals(draft: OrderAmounts, stored?: WorkOrder | null, collected = 0): OrderTotals {
  const amounts = draftAmounts(draft, stored);
  const { total_price, remaining_balance } = computeTotals(amounts);
  const computed = { total_price, remaining_balance: Math.max(0, toCents(remaining_balance - collected)) };
  if (!amountsUnchanged(amounts, stored)) return computed;
  return {
    total_price: stored.total_price ?? computed.total_price,
    remaining_balance: stored.remaining_balance ?? computed.remaining_balance,
  };
}

export interface OrderIdentity {
  id: string;
  order_number: string;
  customer_id: string;
  timestamp: string;
}

/**
 * The record one save stores: a new order whole, or the edited order with the form's fields laid
 * over it (its id, number, status, used parts, creation time and unshown fields stay).
 */
export function buildOrderRecord(draft: WorkOrderDraft, identity: OrderIdentity, stored?: WorkOrder | null, collected = 0): WorkOrder {
  const amounts = draftAmounts(draft, stored);
  const formFields = {
    customer_id: identity.customer_id,
    brand: draft.brand || 'Genérico',
    model: draft.model || draft.deviceSearch || 'Dispositivo',
    exact_model: draft.exact_model,
    color: draft.color,
    imei_or_serial: draft.imei_or_serial,
    security_type: draft.security_type,
    security_code: draft.security_code,
    security_pattern: [...draft.security_pattern],
    reported_issue: draft.reported_issue,
    technical_diagnosis: draft.technical_diagnosis,
    checklist: { ...draft.checklist },
    accessories: { ...draft.accessories },
    ...amounts,
    ...draftTotals(amounts, stored, collected),
    warranty_days: draft.warranty_days,
    customer_signature: draft.customer_signature,
    updated_at: identity.timestamp,
    synced: false,
  };
  if (stored) {
    return {
      ...stored,
      ...formFields,
      order_number: stored.order_number || identity.order_number,
      assigned_technician: stored.assigned_technician || DEFAULT_TECHNICIAN,
      used_parts: stored.used_parts ?? [],
      created_at: stored.created_at || identity.timestamp,
    };
  }
  return {
    id: identity.id,
    order_number: identity.order_number,
    ...formFields,
    internal_notes: '',
    assigned_technician: DEFAULT_TECHNICIAN,
    status: 'RECEIVED',
    used_parts: [],
    created_at: identity.timestamp,
  };
}
