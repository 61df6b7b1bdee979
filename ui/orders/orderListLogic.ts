// The order list's figures: newest-first order, counts per status, and the status and text filter.
// Orders may come from the local service with fields missing or null: every reader here copes.
// A workshop after years of use has tens of thousands of orders, so each entry carries what the
// sort and the search need ready-made, and a search that only grows narrows the last result.
import type { Customer, WorkOrder, WorkOrderStatus } from '../store/types';

export type StatusFilter = WorkOrderStatus | 'ALL';

/** One line of the list: the order, its customer (when stored) and what sorting and searching read. */
export interface OrderListEntry {
  order: WorkOrder;
  customer: Customer | undefined;
  /** The searched fields, lower-cased, joined by FIELD_BREAK. */
  searched: string;
  time: string;
  id: string;
}

/** Joins the searched fields; no typed text holds it, so no match can span two fields. */
const FIELD_BREAK = '\u0000';

const text = (value: unknown): string => (typeof value === 'string' ? value : '');

/** An amount of an order; missing or unreadable counts as 0. */
export function amountOf(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

function descending(a: string, b: string): number {
  return a < b ? 1 : a > b ? -1 : 0;
}

/** Newest first by created_at (ISO texts compare as text); equal times in descending id order; no time last. */
export function newestFirst(a: OrderListEntry, b: OrderListEntry): number {
  return descending(a.time, b.time) || descending(a.id, b.id);
}

export function entryOf(order: WorkOrder, customer: Customer | undefined): OrderListEntry {
  const searched = [
    order.order_number, order.brand, order.model, order.exact_model, order.imei_or_serial, customer?.name, customer?.phone,
  ].map(text).join(FIELD_BREAK).toLowerCase();
  return { order, customer, searched, time: text(order.created_at), id: text(order.id) };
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

function holds(entry: OrderListEntry, needle: string): boolean {
  return needle.includes(FIELD_BREAK)
    ? entry.searched.split(FIELD_BREAK).some((field) => field.includes(needle))
    : entry.searched.includes(needle);
}

/** The entries of the chosen status (or all) that hold the search text in any searched field. */
export function filterEntries(entries: readonly OrderListEntry[], filter: StatusFilter, searchText: string): OrderListEntry[] {
  const needle = searchText.trim().toLowerCase();
  return entries.filter((entry) => (filter === 'ALL' || entry.order.status === filter) && (needle === '' || holds(entry, needle)));
}

/**
 * filterEntries that remembers its last answer: when only the search text changed and the new text
 * holds the old one (typing on), it looks only through the last result.
 */
export class NarrowingFilter {
  private last: { entries: readonly OrderListEntry[]; filter: StatusFilter; needle: string; result: OrderListEntry[] } | null = null;

  apply(entries: readonly OrderListEntry[], filter: StatusFilter, searchText: string): OrderListEntry[] {
    const needle = searchText.trim().toLowerCase();
    const last = this.last;
    const from = last && last.entries === entries && last.filter === filter && needle.includes(last.needle) ? last.result : entries;
    const result = filterEntries(from, filter, needle);
    this.last = { entries, filter, needle, result };
    return result;
  }
}
