// The order list read through the indexes and kept up to date from change notices shows exactly
// what a reading of both whole tables shows: the same rows in the same order, the same counts.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { SAMPLE_WORK_ORDER } from '../store/defaults';
import { resetMirrors } from '../store/tableMirror';
import type { Customer, WorkOrder } from '../store/types';
import { countByStatus, entryOf, newestFirst } from './orderListLogic';
import { OrderListSource, readNewestOrders, readOrderCounts, type OrderListData } from './orderListSource';
import { CHIP_STATUSES } from './statusStyles';

const order = (id: string, created_at: unknown, changes: Partial<WorkOrder> = {}): WorkOrder =>
  ({ ...SAMPLE_WORK_ORDER, id, order_number: `OT-${id}`, customer_id: 'c1', created_at, ...changes }) as WorkOrder;
const customer = (id: string, name: string): Customer => ({ id, name, phone: '0414', document_id: '', created_at: '2026-01-01T00:00:00.000Z' });

// Times as the local service or an old import may leave them: missing, empty, no text, equal.
const ORDERS: WorkOrder[] = [
  order('o1', '2026-03-01T10:00:00.000Z', { status: 'RECEIVED' }),
  order('o2', '2026-03-02T10:00:00.000Z', { status: 'READY', customer_id: 'c2' }),
  order('o3', '2026-03-02T10:00:00.000Z', { status: 'IN_REPAIR' }),
  order('o4', undefined, { status: 'DELIVERED' }),
  order('o5', '', { status: 'RECEIVED' }),
  order('o6', 1_700_000_000_000, { status: 'READY' }),
  order('o7', '2025-12-31T23:59:59.999Z', { status: 'ARCHIVADA' as WorkOrder['status'] }),
  order('o8', '2026-03-03T08:00:00+05:00', { status: 'DELIVERED', customer_id: 'nadie' }),
  order('o9', null, { status: 'CANCELLED', customer_id: '' }),
];
const CUSTOMERS = [customer('c1', 'Ana Pérez'), customer('c2', 'Luis Gómez')];

/** What a reading of both whole tables shows. */
async function wholeReading(): Promise<{ rows: string[]; counts: Map<string, number>; total: number }> {
  const customers = new Map((await offlineDb.customers.toArray()).map((c) => [c.id, c]));
  const entries = (await offlineDb.work_orders.toArray()).map((o) => entryOf(o, customers.get(o.customer_id))).sort(newestFirst);
  return { rows: entries.map(rowOf), counts: countByStatus(entries), total: entries.length };
}

const rowOf = (entry: OrderListData['entries'][number]) => `${entry.id}|${entry.order.status}|${entry.customer?.name ?? '-'}`;
const shown = (data: OrderListData) => ({ rows: data.entries.map(rowOf), counts: data.counts, total: data.total });

beforeEach(async () => {
  vi.stubGlobal('fetch', vi.fn(async () => { throw new Error('sin servicio'); }));
  resetMirrors();
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
  await offlineDb.customers.bulkPut(CUSTOMERS);
  await offlineDb.work_orders.bulkPut(ORDERS);
});

describe('newest orders through the indexes', () => {
  it.each([1, 3, 5, 100])('the first %i rows and the chip counts are those of the whole tables', async (limit) => {
    const whole = await wholeReading();
    const first = await readNewestOrders(limit);
    expect(first.entries.map(rowOf)).toEqual(whole.rows.slice(0, first.entries.length));
    expect(first.entries.length).toBe(Math.min(limit, 5));
    expect(first.complete).toBe(false);
    const counts = await readOrderCounts();
    expect(counts.total).toBe(whole.total);
    for (const status of CHIP_STATUSES) expect(counts.counts.get(status) ?? 0).toBe(whole.counts.get(status) ?? 0);
  });
});

describe('the session list after changes', () => {
  const changes: [string, () => Promise<unknown>][] = [
    ['a status change', () => offlineDb.work_orders.update('o1', { status: 'READY' })],
    ['a new order', () => offlineDb.work_orders.put(order('o10', '2026-03-02T10:00:00.000Z', { status: 'DIAGNOSIS' }))],
    ['an order gets a time', () => offlineDb.work_orders.update('o4', { created_at: '2027-01-01T00:00:00.000Z' })],
    ['an order deleted', () => offlineDb.work_orders.delete('o3')],
    ['a customer renamed', () => offlineDb.customers.update('c1', { name: 'Ana María Pérez' })],
    ['an order and its new customer together', () => offlineDb.transaction('rw', offlineDb.work_orders, offlineDb.customers, async () => {
      await offlineDb.customers.put(customer('c3', 'Nueva Clienta'));
      await offlineDb.work_orders.put(order('o11', '2026-04-01T00:00:00.000Z', { customer_id: 'c3' }));
    })],
    ['a large pull', () => offlineDb.work_orders.bulkPut(Array.from({ length: 60 }, (_, i) => order(`p${i}`, `2026-02-${String(1 + (i % 28)).padStart(2, '0')}T00:00:00.000Z`)))],
    ['the table emptied', () => offlineDb.work_orders.clear()],
  ];

  it.each(changes)('%s shows as a whole reading would', async (_name, change) => {
    const source = new OrderListSource();
    let data: OrderListData | null = null;
    const stop = source.subscribe((read) => { data = read; }, (error) => { throw error; });
    await vi.waitFor(() => expect(data?.complete).toBe(true));
    expect(shown(data!)).toEqual(await wholeReading());
    await change();
    const expected = await wholeReading();
    await vi.waitFor(() => expect(shown(data!)).toEqual(expected));
    stop();
  });
});

it('an order stored past Dexie, which sends no notice, shows at the next showing of the list', async () => {
  const source = new OrderListSource();
  let data: OrderListData | null = null;
  const leave = source.subscribe((read) => { data = read; }, (error) => { throw error; });
  await vi.waitFor(() => expect(data?.complete).toBe(true));
  leave();
  await new Promise<void>((resolve, reject) => {
    const open = indexedDB.open(offlineDb.name);
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const tx = open.result.transaction('work_orders', 'readwrite');
      tx.objectStore('work_orders').put(order('o12', '2027-02-02T00:00:00.000Z'));
      tx.oncomplete = () => { open.result.close(); resolve(); };
    };
  });
  const stop = source.subscribe((read) => { data = read; }, (error) => { throw error; });
  const expected = await wholeReading();
  await vi.waitFor(() => expect(shown(data!)).toEqual(expected));
  stop();
});

describe('newest rows read ahead of the list', () => {
  const before: [string, () => Promise<unknown>][] = [
    ['nothing changed', async () => undefined],
    ['a newer order stored', () => offlineDb.work_orders.put(order('o13', '2027-05-05T00:00:00.000Z', { status: 'READY' }))],
    ['a customer renamed', () => offlineDb.customers.update('c2', { name: 'Luisa Gómez' })],
    ['the first order deleted', () => offlineDb.work_orders.delete('o8')],
  ];

  it.each(before)('%s before the list opens: every showing is the whole reading\'s first rows', async (_name, change) => {
    const source = new OrderListSource();
    await source.warm();
    expect(source.current?.entries.map(rowOf)).toEqual((await wholeReading()).rows.slice(0, 5));
    await change();
    await new Promise((resolve) => setTimeout(resolve, 20));
    const expected = await wholeReading();
    const showings: OrderListData[] = [];
    const stop = source.subscribe((read) => showings.push(read), (error) => { throw error; });
    await vi.waitFor(() => expect(showings.at(-1)?.complete).toBe(true));
    for (const showing of showings) expect(showing.entries.map(rowOf)).toEqual(expected.rows.slice(0, showing.entries.length));
    expect(shown(showings.at(-1)!)).toEqual(expected);
    stop();
  });
});
