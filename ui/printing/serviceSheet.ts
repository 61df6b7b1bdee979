// What the A4 service sheet writes: customer details, unlock data, checklist marks and amounts.
import type { Customer, WorkOrder } from '../store/types';

export interface ChecklistMark {
  mark: string;
  /** Colour class of the mark. */
  tone: string;
}

const MARKS: Record<string, ChecklistMark> = {
  OK: { mark: '✓ OK', tone: 'text-green-700' },
  DAMAGED: { mark: '✗ DAÑADO', tone: 'text-red-700' },
  NOT_WORKING: { mark: '⚠ NO FUNCIONA', tone: 'text-amber-600' },
  NOT_APPLICABLE: { mark: '- N/A', tone: 'text-gray-500' },
};
const NOT_TESTED: ChecklistMark = { mark: '? NO PROBADO', tone: 'text-gray-500' };

/** The mark of a stored checklist state; anything but the four tested states reads as not tested. */
export function checklistMark(state: unknown): ChecklistMark {
  return typeof state === 'string' && Object.hasOwn(MARKS, state) ? MARKS[state] : NOT_TESTED;
}

/** A checklist key as the sheet writes it: "front_glass" reads "Front Glass:". */
export function checklistKeyLabel(key: string): string {
  const words = key.split('_').map((word) => (word === '' ? word : word[0].toUpperCase() + word.slice(1)));
  return `${words.join(' ')}:`;
}

/** The checklist's entries in their stored order, the free notes left out; none without a checklist. */
export function checklistEntries(order: WorkOrder): [string, unknown][] {
  const checklist: unknown = order.checklist;
  if (typeof checklist !== 'object' || checklist === null || Array.isArray(checklist)) return [];
  return Object.entries(checklist).filter(([key]) => key !== 'notes');
}

/** The unlock data in full: the sheet is the bench's working document. */
export function securityText(order: WorkOrder): string {
  if (order.security_type === 'PATTERN') {
    const dots = Array.isArray(order.security_pattern) ? order.security_pattern : [];
    return `Patrón [${dots.length > 0 ? dots.join('-') : 'Configurado'}]`;
  }
  if (order.security_type === 'PIN' || order.security_type === 'PASSWORD') return `PIN/Clave: ${order.security_code ?? ''}`;
  return 'Sin clave';
}

type SheetCustomerField = 'name' | 'phone' | 'document_id' | 'address';

/** A customer detail: the order's embedded customer first, then the customer record; '' when neither has it. */
export function sheetCustomerDetail(order: WorkOrder, customer: Customer | null | undefined, field: SheetCustomerField): string {
  const embedded = order.customer?.[field];
  const stored = customer?.[field];
  return (typeof embedded === 'string' && embedded) || (typeof stored === 'string' && stored) || '';
}

/** An amount after the currency symbol as stored (no "$" in its place when empty). */
export function sheetMoney(value: unknown, currencySymbol: string): string {
  const amount = typeof value === 'number' && Number.isFinite(value) ? value : 0;
  return `${currencySymbol ?? ''}${amount.toFixed(2)}`;
}
