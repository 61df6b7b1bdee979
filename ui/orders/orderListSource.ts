// The order list's data for the session: the newest orders first, straight from the `created_at`
// index (what the screen shows first), then the counts from the `status` index, then every order from
// the session's copies of the two tables; after that each change of an order or a customer moves
// only the rows it touches. The list stays in memory when the screen is left, so coming back
// shows it at once.
import { offlineDb } from '../store/db';
import { mirrors } from '../store/tableMirror';
import { watchTables, type TableChange } from '../store/tableChanges';
import type { Customer, WorkOrder } from '../store/types';
import { countByStatus, entryOf, newestFirst, type OrderListEntry } from './orderListLogic';
import { CHIP_STATUSES } from './statusStyles';

export interface OrderListData {
  entries: OrderListEntry[];
  counts: Map<string, number>;
  /** Number of stored orders. */
  total: number;
  /** True once `entries` holds every order; before, only the newest. */
  complete: boolean;
}

/** Rows read ahead of the rest: more than a window shows. */
export const FIRST_ROWS = 100;

/**
 * The newest `limit` orders in the list's order, with their customers, read through the
 * `created_at` index. Orders without a time sort last in the list, so none of them is among the
 * first. No counts yet (they come from readOrderCounts).
 */
export async function readNewestOrders(limit = FIRST_ROWS): Promise<OrderListData> {
  const newest = await offlineDb.work_orders.orderBy('created_at').reverse().limit(limit).toArray();
  // Times that are no text, or empty text, are read as none: they sort last.
  const timed = newest.filter((order) => typeof order.created_at === 'string' && order.created_at !== '');
  const customerIds = [...new Set(timed.map((order) => order.customer_id).filter((id) => typeof id === 'string' && id !== ''))];
  const customers = await offlineDb.customers.bulkGet(customerIds);
  const byId = new Map(customers.filter((customer): customer is Customer => !!customer).map((customer) => [customer.id, customer]));
  const entries = timed.map((order) => entryOf(order, byId.get(order.customer_id))).sort(newestFirst);
  return { entries, counts: new Map(), total: 0, complete: false };
}

/** The counts of the chip statuses and of all orders, from the `status` index and the table. */
export async function readOrderCounts(): Promise<Pick<OrderListData, 'counts' | 'total'>> {
  const [total, ...chipCounts] = await Promise.all([
    offlineDb.work_orders.count(),
    ...CHIP_STATUSES.map((status) => offlineDb.work_orders.where('status').equals(status).count()),
  ]);
  return { counts: new Map(CHIP_STATUSES.map((status, i) => [status, chipCounts[i]])), total };
}

/** Every order with its customer, newest first, from the two tables' copies. */
export function wholeList(orders: Iterable<WorkOrder>, customers: ReadonlyMap<string, Customer>): OrderListData {
  const entries: OrderListEntry[] = [];
  for (const order of orders) entries.push(entryOf(order, customers.get(order.customer_id)));
  entries.sort(newestFirst);
  return { entries, counts: countByStatus(entries), total: entries.length, complete: true };
}

/** Where `entry` goes in a newest-first list. */
function placeOf(entries: readonly OrderListEntry[], entry: OrderListEntry): number {
  let low = 0;
  let high = entries.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (newestFirst(entries[middle], entry) <= 0) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * The whole list after some orders changed (`fresh` holds each one's stored record, or undefined
 * when it was deleted) and some customers changed: only the touched rows move.
 */
export function withChanges(
  list: OrderListData,
  fresh: ReadonlyMap<string, WorkOrder | undefined>,
  changedCustomers: ReadonlySet<string>,
  customers: ReadonlyMap<string, Customer>,
): OrderListData {
  const entries = list.entries.slice();
  const counts = new Map(list.counts);
  const count = (status: string, by: number) => counts.set(status, (counts.get(status) ?? 0) + by);
  const moved = new Map<string, WorkOrder | undefined>(fresh);
  if (changedCustomers.size > 0) {
    for (const entry of entries) {
      if (changedCustomers.has(entry.order.customer_id) && !moved.has(entry.id)) moved.set(entry.id, entry.order);
    }
  }
  for (const [id, order] of moved) {
    const at = entries.findIndex((entry) => entry.order.id === id);
    if (at >= 0) {
      count(entries[at].order.status, -1);
      entries.splice(at, 1);
    }
    if (order) {
      const entry = entryOf(order, customers.get(order.customer_id));
      entries.splice(placeOf(entries, entry), 0, entry);
      count(order.status, 1);
    }
  }
  for (const [status, n] of counts) if (n === 0) counts.delete(status);
  return { entries, counts, total: entries.length, complete: true };
}

type Listener = (data: OrderListData) => void;
type ErrorListener = (error: unknown) => void;

/** The session's order list: one read, shared by every showing of the screen. */
export class OrderListSource {
  private data: OrderListData | null = null;
  private started = false;
  /** Stops watching for changes that would make the rows read ahead stale. */
  private stopWarmWatch: (() => void) | null = null;
  private readonly listeners = new Set<Listener>();
  private readonly errorListeners = new Set<ErrorListener>();

  /** The list as last read, if any. */
  get current(): OrderListData | null {
    return this.data;
  }

  subscribe(listener: Listener, onError: ErrorListener): () => void {
    this.listeners.add(listener);
    this.errorListeners.add(onError);
    if (this.data) listener(this.data);
    if (!this.started) void this.start();
    // Writes made past Dexie send no notice: at each showing a copy whose count is off is read again.
    else void Promise.all([mirrors.work_orders.verify(), mirrors.customers.verify()]).catch(() => undefined);
    return () => {
      this.listeners.delete(listener);
      this.errorListeners.delete(onError);
    };
  }

  /**
   * Reads the newest rows ahead of the list's first showing (while nothing else is read), so that the
   * screen opens with them. A change of an order or a customer before then drops them.
   */
  async warm(): Promise<void> {
    if (this.started || this.data || this.stopWarmWatch) return;
    let changed = false;
    this.stopWarmWatch = watchTables(['work_orders', 'customers'], () => {
      changed = true;
      if (!this.started) this.data = null;
    });
    try {
      const first = await readNewestOrders();
      if (!changed && !this.started && !this.data) this.data = first;
    } catch {
      // The screen reads them itself when it opens.
    }
  }

  private publish(data: OrderListData): void {
    this.data = data;
    for (const listener of this.listeners) listener(data);
  }

  private fail(error: unknown): void {
    this.started = false;
    for (const listener of this.errorListeners) listener(error);
  }

  private async start(): Promise<void> {
    this.started = true;
    this.stopWarmWatch?.();
    try {
      // The newest rows first, alone (counting and the whole read would only slow them down), then the counts.
      if (!this.data) this.publish(await readNewestOrders());
      const counts = await readOrderCounts();
      if (this.data && !this.data.complete) this.publish({ ...this.data, ...counts });
      const [orders, customers] = await Promise.all([mirrors.work_orders.read(), mirrors.customers.read()]);
      this.publish(wholeList(orders.values(), customers));
      mirrors.work_orders.subscribe((change) => this.ordersChanged(change));
      mirrors.customers.subscribe((change) => this.customersChanged(change));
    } catch (error) {
      this.fail(error);
    }
  }

  private rebuild(): void {
    const orders = mirrors.work_orders.current;
    const customers = mirrors.customers.current;
    if (orders && customers) this.publish(wholeList(orders.values(), customers));
  }

  private ordersChanged(change: TableChange): void {
    const orders = mirrors.work_orders.current;
    const customers = mirrors.customers.current;
    if (change === 'all' || !this.data?.complete || !orders || !customers) return this.rebuild();
    const fresh = new Map([...change].map((id) => [id, orders.get(id)]));
    this.publish(withChanges(this.data, fresh, new Set(), customers));
  }

  private customersChanged(change: TableChange): void {
    const customers = mirrors.customers.current;
    if (change === 'all' || !this.data?.complete || !customers) return this.rebuild();
    this.publish(withChanges(this.data, new Map(), change, customers));
  }
}

export const orderListSource = new OrderListSource();
