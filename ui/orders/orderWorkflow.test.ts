// The order list's logic: filter and counts, status changes with the delivery payment, and the
// warranty: eligibility at its edges and the re-entry's writes.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { SAMPLE_INVENTORY, SAMPLE_WORK_ORDER } from '../store/defaults';
import type { Customer, InventoryItem, WorkOrder } from '../store/types';
import { countByStatus, entryOf, filterEntries, NarrowingFilter, newestFirst } from './orderListLogic';
import { changeOrderStatus } from './statusChange';
import { statusStyle } from './statusStyles';
import {
  addPartLine, coverageDays, isWarrantyEligible, processWarrantyClaim, warrantyFigures, warrantyNoteLine,
} from './warranty';

const HOUR = 3_600_000;
const DAY = 24 * HOUR;
const NOW = Date.UTC(2026, 5, 15, 12);
const ago = (ms: number) => new Date(NOW - ms).toISOString();

const order = (changes: Partial<WorkOrder>): WorkOrder => ({ ...SAMPLE_WORK_ORDER, ...changes });
const customer = (id: string, name: string, phone: string): Customer => ({ id, name, phone, document_id: '', created_at: ago(0) });
const part = (id: string, stock: number, cost = 10): InventoryItem => ({ ...SAMPLE_INVENTORY[0], id, name: `Pieza ${id}`, sku: id.toUpperCase(), stock, cost_price: cost });

beforeEach(async () => {
  // No local service in unit tests: every exchange a save starts fails at once.
  vi.stubGlobal('fetch', vi.fn(async () => { throw new Error('sin servicio'); }));
  vi.restoreAllMocks();
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
});

describe('warranty eligibility', () => {
  it.each<[string, Partial<WorkOrder>, boolean]>([
    ['29 d 23 h after delivery', { delivered_at: ago(29 * DAY + 23 * HOUR), warranty_days: 30 }, true],
    ['30 d 1 h after delivery', { delivered_at: ago(30 * DAY + HOUR), warranty_days: 30 }, false],
    ['no warranty days: 30 apply (29 d)', { delivered_at: ago(29 * DAY), warranty_days: undefined }, true],
    ['no warranty days: 30 apply (31 d)', { delivered_at: ago(31 * DAY), warranty_days: undefined }, false],
    ['0 warranty days, delivered a day ago', { delivered_at: ago(DAY), warranty_days: 0 }, false],
    ['0 warranty days, delivered this millisecond', { delivered_at: ago(0), warranty_days: 0 }, false],
    ['no delivered_at: counts from updated_at (inside)', { delivered_at: undefined, updated_at: ago(5 * DAY), created_at: ago(90 * DAY) }, true],
    ['no delivered_at: counts from updated_at (outside)', { delivered_at: undefined, updated_at: ago(40 * DAY), created_at: ago(DAY) }, false],
    ['neither: counts from created_at', { delivered_at: undefined, updated_at: undefined, created_at: ago(10 * DAY) }, true],
    ['null times from the service', { delivered_at: null, updated_at: null, created_at: ago(31 * DAY) } as never, false],
    ['no readable time at all', { delivered_at: 'ayer', updated_at: '', created_at: undefined } as never, false],
  ])('%s', (_, changes, eligible) => {
    expect(isWarrantyEligible(order({ status: 'DELIVERED', warranty_days: 30, ...changes }), NOW)).toBe(eligible);
  });

  it.each(['READY', 'WARRANTY_REWORK', 'WARRANTY', 'CANCELLED'] as const)('a %s order is not eligible', (status) => {
    expect(isWarrantyEligible(order({ status, delivered_at: ago(DAY), warranty_days: 30 }), NOW)).toBe(false);
  });

  it('the dialog counts whole days: 29 elapsed, 1 left; never below 0 left', () => {
    expect(warrantyFigures(order({ delivered_at: ago(29 * DAY + 23 * HOUR), warranty_days: 30 }), NOW))
      .toMatchObject({ coverage: 30, elapsed: 29, daysLeft: 1 });
    expect(warrantyFigures(order({ delivered_at: ago(45 * DAY), warranty_days: 30 }), NOW)).toMatchObject({ elapsed: 45, daysLeft: 0 });
    expect(coverageDays(order({ warranty_days: undefined }))).toBe(30);
    expect(coverageDays(order({ warranty_days: 0 }))).toBe(0);
  });
});

describe('the warranty note line', () => {
  const day = new Date(2026, 2, 5, 10);
  it.each([
    ['Táctil falla', '', '[GARANTÍA 5/3/2026]: Táctil falla'],
    ['Táctil falla', 'sin golpes', '[GARANTÍA 5/3/2026]: Táctil falla — Obs: sin golpes'],
  ])('fault %j, notes %j', (fault, notes, line) => {
    expect(warrantyNoteLine(fault, notes, day)).toBe(line);
  });

  it('a part of stock 2 can be added twice, not a third time', () => {
    const item = part('p1', 2);
    const once = addPartLine([], item)!;
    const twice = addPartLine(once, item)!;
    expect(twice).toEqual([{ part: item, quantity: 2 }]);
    expect(addPartLine(twice, item)).toBeNull();
  });
});

describe('order list filter', () => {
  const customers = new Map([['c1', customer('c1', 'María Pérez', '0414-555')]]);
  const orders = [
    order({ id: 'wo_1', order_number: 'OT-2026-0001', status: 'RECEIVED', created_at: '2026-01-01T10:00:00.000Z', customer_id: 'c1' }),
    order({ id: 'wo_2', order_number: 'OT-2026-0002', status: 'DELIVERED', created_at: '2026-01-03T10:00:00.000Z', imei_or_serial: 'SN-ABC123XYZ' }),
    order({ id: 'wo_4', order_number: 'OT-2026-0004', status: 'DELIVERED', created_at: '2026-01-02T10:00:00.000Z', brand: 'Xiaomi', model: 'Redmi Note 13' }),
    order({ id: 'wo_3', order_number: 'OT-2026-0003', status: 'DELIVERED', created_at: '2026-01-02T10:00:00.000Z', exact_model: 'SM-A546B' }),
    // From the local service with fields missing and a status this version does not know.
    { id: 'wo_9', order_number: 'OT-2026-0009', status: 'ON_HOLD' } as unknown as WorkOrder,
  ];
  const entries = orders.map((o) => entryOf(o, customers.get(o.customer_id))).sort(newestFirst);

  it('sorts newest first, equal times by descending id; orders without a time come last', () => {
    expect(entries.map((e) => e.order.id)).toEqual(['wo_2', 'wo_4', 'wo_3', 'wo_1', 'wo_9']);
  });

  it('counts per status over all orders, unknown ones included', () => {
    const counts = countByStatus(entries);
    expect(Object.fromEntries(counts)).toEqual({ RECEIVED: 1, DELIVERED: 3, ON_HOLD: 1 });
    expect(statusStyle('ON_HOLD').label).toBe('Recibido');
  });

  it('a search typed on narrows the last result, and starts afresh when the filter or the list changes', () => {
    const narrowing = new NarrowingFilter();
    const ids = (found: { order: WorkOrder }[]) => found.map((e) => e.order.id);
    expect(ids(narrowing.apply(entries, 'ALL', 'ot-2026-000'))).toEqual(['wo_2', 'wo_4', 'wo_3', 'wo_1', 'wo_9']);
    expect(ids(narrowing.apply(entries, 'ALL', 'ot-2026-0004'))).toEqual(['wo_4']);
    expect(ids(narrowing.apply(entries, 'ALL', 'ot-2026-000'))).toEqual(['wo_2', 'wo_4', 'wo_3', 'wo_1', 'wo_9']);
    expect(ids(narrowing.apply(entries, 'DELIVERED', 'ot-2026-000'))).toEqual(['wo_2', 'wo_4', 'wo_3']);
    expect(ids(narrowing.apply(entries, 'ALL', 'ot-2026-0001'))).toEqual(['wo_1']);
    expect(ids(narrowing.apply([...entries], 'ALL', 'ot-2026-0001 '))).toEqual(['wo_1']);
  });

  it.each<[string, string, string[]]>([
    ['abc123xyz', 'ALL', ['wo_2']],
    ['  MARÍA ', 'ALL', ['wo_1']],
    ['0414', 'ALL', ['wo_1']],
    ['sm-a546', 'ALL', ['wo_3']],
    ['redmi', 'ALL', ['wo_4']],
    ['ot-2026-000', 'DELIVERED', ['wo_2', 'wo_4', 'wo_3']],
    ['', 'RECEIVED', ['wo_1']],
    ['0009', 'ALL', ['wo_9']],
    ['.*', 'ALL', []],
    ['ot-2026-0002marca', 'ALL', []],
    ['x'.repeat(10_000), 'ALL', []],
  ])('search %j under %s', (text, filter, ids) => {
    expect(filterEntries(entries, filter as never, text).map((e) => e.order.id)).toEqual(ids);
  });
});

describe('status change', () => {
  const stored = order({ id: 'wo_7', order_number: 'OT-2026-0007', brand: 'Apple', model: 'iPhone 13', status: 'READY',
    total_price: 50, advance_payment: 37.5, remaining_balance: 12.5, ready_at: '2026-01-01T00:00:00.000Z' });

  it('delivering with a balance of 12.50 writes one payment and queues it before the order', async () => {
    await offlineDb.work_orders.put(stored);
    const delivered = await changeOrderStatus('wo_7', 'DELIVERED');
    expect(delivered).toMatchObject({ status: 'DELIVERED', remaining_balance: 0, total_price: 50, ready_at: stored.ready_at });
    expect(delivered!.delivered_at).toBe(delivered!.updated_at);
    expect(await offlineDb.work_orders.get('wo_7')).toEqual(delivered);

    const [payment, ...more] = await offlineDb.cash_movements.toArray();
    expect(more).toEqual([]);
    expect(payment).toEqual({
      id: payment.id, type: 'REPAIR_PAYMENT', amount: 12.5, payment_method: 'CASH', description: 'Cobro entrega orden OT-2026-0007 (Apple iPhone 13)',
      reference_order_id: 'wo_7', created_at: delivered!.updated_at, synced: false,
    });
    expect(payment.id).toMatch(/^mov_del_\d+$/);
    const queue = await offlineDb.sync_queue.toArray();
    expect(queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([['cash_movements', 'CREATE', payment.id], ['work_orders', 'UPDATE', 'wo_7']]);
    expect(queue[0].data).toEqual({ type: 'REPAIR_PAYMENT', amount: 12.5, payment_method: 'CASH', reference_order_id: 'wo_7' });
    expect(queue[1].data).toEqual(delivered);

    // Back to READY and delivered again: the first delivery time stays, nothing more is collected.
    await changeOrderStatus('wo_7', 'READY');
    const again = await changeOrderStatus('wo_7', 'DELIVERED');
    expect(again!.delivered_at).toBe(delivered!.delivered_at);
    expect(again!.ready_at).toBe(stored.ready_at);
    expect(await offlineDb.cash_movements.count()).toBe(1);
  });

  it('a delivery collects only what earlier deliveries left owing', async () => {
    // Delivered with 80 collected on a total of 100 and an advance of 20, then discounted by 10 while
    // its balance was worked out without that payment.
    await offlineDb.work_orders.put({ ...stored, status: 'READY', total_price: 90, advance_payment: 20, remaining_balance: 70,
      delivered_at: '2026-01-02T00:00:00.000Z' });
    await offlineDb.cash_movements.put({ id: 'mov_del_1', type: 'REPAIR_PAYMENT', amount: 80, payment_method: 'CASH', description: '',
      reference_order_id: 'wo_7', created_at: '2026-01-02T00:00:00.000Z', synced: true });
    expect(await changeOrderStatus('wo_7', 'DELIVERED')).toMatchObject({ remaining_balance: 0 });
    expect((await offlineDb.cash_movements.toArray()).map((m) => m.amount)).toEqual([80]);
  });

  it('two deliveries at once collect the balance once', async () => {
    await offlineDb.work_orders.put(stored);
    await Promise.all([changeOrderStatus('wo_7', 'DELIVERED'), changeOrderStatus('wo_7', 'DELIVERED')]);
    expect(await offlineDb.cash_movements.count()).toBe(1);
  });

  it('a failing write stores nothing: no payment without its delivered order', async () => {
    await offlineDb.work_orders.put(stored);
    vi.spyOn(offlineDb.table('work_orders'), 'put').mockRejectedValueOnce(new Error('QuotaExceededError'));
    await expect(changeOrderStatus('wo_7', 'DELIVERED')).rejects.toThrow('QuotaExceededError');
    expect(await offlineDb.cash_movements.count()).toBe(0);
    expect(await offlineDb.sync_queue.count()).toBe(0);
    expect(await offlineDb.work_orders.get('wo_7')).toEqual(stored);
    // The retry collects the balance once.
    await changeOrderStatus('wo_7', 'DELIVERED');
    expect((await offlineDb.cash_movements.toArray()).map((m) => m.amount)).toEqual([12.5]);
  });

  it.each<[string, Partial<WorkOrder>, string, Partial<WorkOrder>]>([
    ['READY keeps the first ready_at', { status: 'IN_REPAIR', ready_at: '2026-01-01T00:00:00.000Z' }, 'READY', { ready_at: '2026-01-01T00:00:00.000Z' }],
    ['delivering with no balance collects nothing', { remaining_balance: 0 }, 'DELIVERED', { remaining_balance: 0 }],
    ['delivering with amounts missing collects nothing', { remaining_balance: undefined }, 'DELIVERED', {}],
  ])('%s', async (_, from, next, expected) => {
    await offlineDb.work_orders.put(order({ id: 'wo_5', ...from }));
    const changed = await changeOrderStatus('wo_5', next as never);
    expect(changed).toMatchObject({ status: next, ...expected });
    expect(await offlineDb.cash_movements.count()).toBe(0);
    expect((await offlineDb.sync_queue.toArray()).map((e) => e.entity)).toEqual(['work_orders']);
  });

  it.each(['WARRANTY_REWORK', 'WARRANTY'] as const)('%s from the selector changes only status and updated_at', async (next) => {
    const before = order({ id: 'wo_6', status: 'DELIVERED', delivered_at: ago(DAY), remaining_balance: 0 });
    await offlineDb.work_orders.put(before);
    const changed = await changeOrderStatus('wo_6', next);
    expect(changed).toEqual({ ...before, status: next, updated_at: changed!.updated_at });
  });

  it('an order gone from the table is left alone', async () => {
    expect(await changeOrderStatus('wo_gone', 'DELIVERED')).toBeNull();
    expect(await offlineDb.work_orders.count()).toBe(0);
    expect(await offlineDb.sync_queue.count()).toBe(0);
  });
});

describe('warranty re-entry', () => {
  const delivered = order({ id: 'wo_8', status: 'DELIVERED', delivered_at: ago(3 * DAY), total_price: 100, remaining_balance: 0, internal_notes: '',
    used_parts: [{ part_id: 'old', name: 'Batería', quantity: 1, cost_price: 5, unit_price: 20 }] });

  it('takes two parts from stock, appends them at no charge and queues items before the order', async () => {
    const screen = part('p1', 3, 40);
    const battery = part('p2', 1, 12.5);
    await offlineDb.inventory.bulkPut([screen, { ...battery, stock: 0 }]); // the battery was used up elsewhere meanwhile
    const changed = await processWarrantyClaim({ order: delivered, lines: [{ part: screen, quantity: 2 }, { part: battery, quantity: 1 }], fault: '  Táctil falla ', notes: ' sin golpes ' });

    expect(changed).toMatchObject({
      status: 'WARRANTY_REWORK', warranty_claim_reason: 'Táctil falla', warranty_rework_notes: 'sin golpes', total_price: 100, remaining_balance: 0,
      delivered_at: delivered.delivered_at, synced: false,
    });
    expect(changed.internal_notes).toMatch(/^\[GARANTÍA \d+\/\d+\/\d{4}\]: Táctil falla — Obs: sin golpes$/);
    expect(changed.used_parts).toEqual([
      delivered.used_parts[0],
      { part_id: 'p1', name: 'Pieza p1 (Garantía)', quantity: 2, cost_price: 40, unit_price: 0 },
      { part_id: 'p2', name: 'Pieza p2 (Garantía)', quantity: 1, cost_price: 12.5, unit_price: 0 },
    ]);
    expect((await offlineDb.inventory.toArray()).map((i) => [i.id, i.stock, i.updated_at])).toEqual([['p1', 1, screen.updated_at], ['p2', 0, battery.updated_at]]);
    const queue = await offlineDb.sync_queue.toArray();
    expect(queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([['inventory', 'UPDATE', 'p1'], ['inventory', 'UPDATE', 'p2'], ['work_orders', 'UPDATE', 'wo_8']]);
    expect(queue[0].data).toMatchObject({ stock: 1, updated_at: changed.warranty_claimed_at });
    expect(await offlineDb.work_orders.get('wo_8')).toEqual(changed);
    expect(await offlineDb.cash_movements.count()).toBe(0);
    expect(isWarrantyEligible(changed)).toBe(false);
  });

  it('appends the line after the stored notes; a removed part keeps its line but changes no stock', async () => {
    const changed = await processWarrantyClaim({ order: { ...delivered, internal_notes: 'Cliente frecuente' }, lines: [{ part: part('gone', 4), quantity: 1 }], fault: 'No carga', notes: '' });
    expect(changed.internal_notes).toMatch(/^Cliente frecuente\n\[GARANTÍA [^\]]+\]: No carga$/);
    expect(changed.used_parts.map((p) => p.part_id)).toEqual(['old', 'gone']);
    expect((await offlineDb.sync_queue.toArray()).map((e) => e.entity)).toEqual(['work_orders']);
  });

  it('a failing write stores nothing, and a blank fault writes nothing', async () => {
    const screen = part('p1', 3);
    await offlineDb.inventory.put(screen);
    vi.spyOn(offlineDb.table('work_orders'), 'put').mockRejectedValueOnce(new Error('disco lleno'));
    await expect(processWarrantyClaim({ order: delivered, lines: [{ part: screen, quantity: 1 }], fault: 'x', notes: '' })).rejects.toThrow('disco lleno');
    await expect(processWarrantyClaim({ order: delivered, lines: [], fault: '   ', notes: '' })).rejects.toThrow('Por favor ingrese la falla');
    expect((await offlineDb.inventory.get('p1'))!.stock).toBe(3);
    expect(await offlineDb.work_orders.count()).toBe(0);
    expect(await offlineDb.sync_queue.count()).toBe(0);
  });
});
