// The dashboard's data read through the index and kept in memory gives the figures a reading of
// the whole tables gives, for every period, in several time zones, before and after changes.
import { afterAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { SAMPLE_WORK_ORDER } from '../store/defaults';
import { resetMirrors } from '../store/tableMirror';
import type { CashMovement, InventoryItem, WorkOrder } from '../store/types';
import { DASHBOARD_PERIODS, periodFigures, periodStart, prepareDashboard } from './dashboardFigures';
import { DashboardSource } from './dashboardSource';

const originalZone = process.env.TZ;
afterAll(() => { process.env.TZ = originalZone; });

const NOW = new Date('2026-12-18T02:30:00.000Z');
const order = (id: string, changes: Partial<WorkOrder>): WorkOrder =>
  ({ ...SAMPLE_WORK_ORDER, id, used_parts: [], remaining_balance: 0, created_at: '2026-12-17T12:00:00.000Z', updated_at: '2026-12-17T12:00:00.000Z', ...changes });
const movement = (id: string, type: CashMovement['type'], amount: number, created_at: unknown): CashMovement =>
  ({ id, type, amount, payment_method: 'CASH', description: '', created_at, synced: false }) as CashMovement;
const part = (id: string, stock: number): InventoryItem =>
  ({ id, sku: id, name: id, category: 'OTHER', compatible_models: [], cost_price: 0, sale_price: 0, stock, min_stock: 2, synced: true, updated_at: '' });

const ORDERS = [
  order('o1', { status: 'RECEIVED', remaining_balance: 10 }),
  order('o2', { status: 'DELIVERED', delivered_at: '2026-12-18T01:00:00.000Z', remaining_balance: 4, created_at: undefined as unknown as string }),
  order('o3', { status: 'EN_ESPERA' as WorkOrder['status'], remaining_balance: 7, created_at: '' }),
  order('o4', { status: 'READY', created_at: '2026-12-18T05:00:00+05:00', updated_at: 'no es hora' }),
  order('o5', { status: 'CANCELLED', created_at: '2025-01-01T00:00:00.000Z' }),
];
// Movements at the edges of local days in the zones below, one with an offset, some without a time.
const MOVEMENTS = [
  movement('m1', 'DIRECT_SALE', 12.5, '2026-12-17T03:59:59.999Z'),
  movement('m2', 'REPAIR_ADVANCE', 20, '2026-12-17T04:00:00.000Z'),
  movement('m3', 'EXPENSE', 3, '2026-12-17T14:59:59.999Z'),
  movement('m4', 'REPAIR_PAYMENT', 40, '2026-12-17T15:00:00.000Z'),
  movement('m5', 'WITHDRAWAL', 5, '2026-12-18T00:00:00.000Z'),
  movement('m6', 'DIRECT_SALE', 9, '2026-12-18T09:00:00+09:00'),
  movement('m7', 'DIRECT_SALE', 100, '2026-11-20T00:00:00.000Z'),
  movement('m8', 'DIRECT_SALE', 1000, '2019-05-05T00:00:00.000Z'),
  movement('m9', 'DIRECT_SALE', 7, undefined),
  movement('m10', 'DIRECT_SALE', 8, 1_765_000_000_000),
  movement('m11', 'EXPENSE', 2, 'Fri Dec 18 2026 01:00:00 GMT+0000'),
  movement('m12', 'REPAIR_PAYMENT', 6, '2026-12-17T21:00:00-05:00'),
];

/** Stores a record straight into IndexedDB, as another program on the same profile would. */
const putPastDexie = (store: string, record: object) => new Promise<void>((resolve, reject) => {
  const open = indexedDB.open(offlineDb.name);
  open.onerror = () => reject(open.error);
  open.onsuccess = () => {
    const tx = open.result.transaction(store, 'readwrite');
    tx.objectStore(store).put(record);
    tx.oncomplete = () => { open.result.close(); resolve(); };
    tx.onerror = () => reject(tx.error);
  };
});

async function wholeFigures(start: number) {
  const data = prepareDashboard(await offlineDb.work_orders.toArray(), await offlineDb.cash_movements.toArray(), await offlineDb.inventory.toArray());
  return { period: periodFigures(data, start), standing: data.standing };
}

async function fastFigures(source: DashboardSource, start: number) {
  const data = await source.read(start);
  return { period: periodFigures(data, start), standing: data.standing };
}

beforeEach(async () => {
  vi.stubGlobal('fetch', vi.fn(async () => { throw new Error('sin servicio'); }));
  resetMirrors();
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
  await offlineDb.work_orders.bulkPut(ORDERS);
  await offlineDb.cash_movements.bulkPut(MOVEMENTS);
  await offlineDb.inventory.bulkPut([part('p2', 1), part('p1', 5)]);
});

describe('dashboard figures through the index', () => {
  const zones = ['America/Caracas', 'Asia/Tokyo', 'UTC'];
  it.each(zones.flatMap((zone) => DASHBOARD_PERIODS.map(([period]) => [zone, period] as const)))('%s, %s: as the whole tables give', async (zone, period) => {
    process.env.TZ = zone;
    const start = periodStart(period, NOW);
    expect(await fastFigures(new DashboardSource(), start)).toEqual(await wholeFigures(start));
  });

  const changes: [string, () => Promise<unknown>][] = [
    ['a sale today', () => offlineDb.cash_movements.put(movement('m20', 'DIRECT_SALE', 30, '2026-12-18T02:00:00.000Z'))],
    ['a movement moved out of the period', () => offlineDb.cash_movements.update('m5', { created_at: '2020-01-01T00:00:00.000Z' })],
    ['a movement deleted', () => offlineDb.cash_movements.delete('m4')],
    ['an order delivered', () => offlineDb.work_orders.update('o1', { status: 'DELIVERED', delivered_at: '2026-12-18T02:00:00.000Z' })],
    ['a part sold out', () => offlineDb.inventory.update('p1', { stock: 0 })],
    ['the movements emptied', () => offlineDb.cash_movements.clear()],
    ['a sale stored past Dexie, which sends no notice', () => putPastDexie('cash_movements', movement('m21', 'DIRECT_SALE', 11, '2026-12-18T01:00:00.000Z'))],
    ['an order stored past Dexie', () => putPastDexie('work_orders', order('o9', { status: 'READY', remaining_balance: 8 }))],
  ];

  it.each(changes)('after %s, showing again gives the whole tables\' figures', async (_name, change) => {
    process.env.TZ = 'America/Caracas';
    const source = new DashboardSource();
    const today = periodStart('today', NOW);
    await source.read(today);
    await change();
    for (const [period] of DASHBOARD_PERIODS) {
      const start = periodStart(period, NOW);
      const expected = await wholeFigures(start);
      await vi.waitFor(async () => expect(await fastFigures(source, start)).toEqual(expected));
    }
  });
});

describe('figures shown before the whole orders are read', () => {
  // Latest-change times that sort by text otherwise than by time: offsets, ties, words, numbers, none.
  const MORE = [
    order('o10', { status: 'IN_REPAIR', remaining_balance: 0.1, updated_at: '2026-12-18T09:00:00+09:00' }),
    order('o11', { status: 'DIAGNOSIS', remaining_balance: 0.2, updated_at: '2026-12-17T20:00:00.000Z', created_at: '2026-12-18T04:59:59.999Z' }),
    order('o12', { status: 'DELIVERED', remaining_balance: 3, delivered_at: '2026-12-17T10:00:00.000Z', updated_at: '2026-12-17T20:00:00.000Z' }),
    order('o13', { status: 'READY', updated_at: 'Thu Dec 17 2026 23:30:00 GMT+0000', created_at: 'Thu Dec 17 2026 23:30:00 GMT+0000' }),
    order('o14', { status: 'RECEIVED', updated_at: 12345 as unknown as string }),
    order('o15', { status: 'BUDGET_APPROVAL', updated_at: undefined as unknown as string }),
    order('o16', { status: 'READY', updated_at: '2026-12-16T00:00:00.000Z', created_at: '2026-12-17T23:00:00-05:00' }),
    order('o17', { status: 'RECEIVED', remaining_balance: 0.3, updated_at: '2026-12-17T23:00:00-05:00' }),
    order('o19', { status: 'IN_REPAIR', updated_at: '2026-12-17T21:00:00.000Z' }),
    order('o20', { status: 'IN_REPAIR', updated_at: '2026-12-17T21:00:00.000Z' }),
    order('o21', { status: 'READY', updated_at: '2026-12-17T15:00:00-08:00' }),
  ];
  const NO_STATUS = order('o18', { status: undefined as unknown as WorkOrder['status'], remaining_balance: 5 });

  const cases = ['America/Caracas', 'Asia/Tokyo'].flatMap((zone) => DASHBOARD_PERIODS.map(([period]) => [zone, period] as const));

  it.each(cases)('%s, %s: each figure shown is the whole tables\' one, or loading', async (zone, period) => {
    process.env.TZ = zone;
    await offlineDb.work_orders.bulkPut([...MORE, NO_STATUS]);
    const start = periodStart(period, NOW);
    const source = new DashboardSource();
    const early = await source.early(start);
    const whole = await wholeFigures(start);
    const known = <T extends object>(shown: T, all: object) =>
      Object.fromEntries(Object.entries(shown).map(([key, value]) => [key, value === null ? null : (all as Record<string, unknown>)[key]]));
    expect(early!.period).toEqual(known(early!.period, whole.period));
    expect(early!.standing).toEqual(known(early!.standing, whole.standing));
    // What the indexes give is shown early; the figures that need every delivered order are not.
    expect(early!.standing.recentOrders).not.toBeNull();
    expect(early!.period.received === null).toBe(period === 'all');
    expect([early!.standing.workshopBalances, early!.standing.receivables, early!.period.delivered, early!.period.netProfit]).toEqual([null, null, null, null]);
  });
});
