// The order list's figures: newest-first order, counts per status, and the status and text filter.
// Orders may come from the local service with fields missing or null: every reader here copes.
import type { Customer, WorkOrder, WorkOrderStatus } from '../store/types';

export type StatusFilter = WorkOrderStatus | 'ALL';

/** One line of the list: the order, its customer (when stored) and its lower-cased searched fields. */
export interface OrderListEntry {
  order: WorkOrder;
  customer: Customer | undefined;
  searched: string[];
}

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** An amount of an order; missing or unreadable counts as 0. */
export function amountOf(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

/** Newest first by created_at (ISO texts compare as text); equal times in descending id order. */
export function newestFirst(a: WorkOrder, b: WorkOrder): number {
  return descending(text(a.created_at), text(b.created_at)) || descending(text(a.id), text(b.id));
}

function descending(a: string, b: string): number {
  return a < b ? 1 : a > b ? -1 : 0;
}

function entryOf(order: WorkOrder, customer: Customer | undefined): OrderListEntry {
  const searched = [
    order.order_number, order.brand, order.model, order.exact_model, order.imei_or_serial, customer?.name, customer?.phone,
  ].map((field) => text(field).toLowerCase());
  return { order, customer, searched };
}

/** The list's entries, newest first, each with its customer and the fields a search looks in. */
export function buildEntries(orders: readonly WorkOrder[], customers: ReadonlyMap<string, Customer>): OrderListEntry[] {
  return [...orders].sort(newestFirst).map((order) => entryOf(order, customers.get(text(order.customer_id))));
}

/** The entries with one order replaced where it stands (its customer kept), so a change shows before the next read. */
export function withChangedOrder(entries: readonly OrderListEntry[], changed: WorkOrder): OrderListEntry[] {
  return entries.map((entry) => (entry.order.id === changed.id ? entryOf(changed, entry.customer) : entry));
}

/** Number of orders per stored status, over all orders whatever the filter. */
export function countByStatus(entries: readonly OrderListEntry[]): Map<string, number> {
  const counts = new Map<string, number>();
  for (const { order } of entries) counts.set(order.status, (counts.get(order.status) ?? 0) + 1);
  return counts;
}

/** The entries of the chosen status (or all) that hold the search text in any searched field. */
export function filterEntries(entries: readonly OrderListEntry[], filter: StatusFilter, searchText: string): OrderListEntry[] {
  const needle = searchText.trim().toLowerCase();
  return entries.filter(({ order, searched }) =>
    (filter === 'ALL' || order.status === filter) && (needle === '' || searched.some((field) => field.includes(needle))));
}
