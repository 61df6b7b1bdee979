// The dashboard's period starts (in fixed time zones) and its figures.
import { afterAll, describe, expect, it } from 'vitest';
import { SAMPLE_WORK_ORDER } from '../store/defaults';
import type { CashMovement, InventoryItem, WorkOrder } from '../store/types';
import { MovementFold, OrderFold, finishDashboard, periodFigures, periodStart, prepareDashboard, type DashboardPeriod } from './dashboardFigures';

const originalZone = process.env.TZ;
afterAll(() => { process.env.TZ = originalZone; });

describe('period starts', () => {
  it.each<[string, DashboardPeriod, string, string]>([
    ['America/Caracas', 'today', '2026-12-18T02:00:00.000Z', '2026-12-17T04:00:00.000Z'],
    ['Asia/Tokyo', 'today', '2026-12-17T16:00:00.000Z', '2026-12-17T15:00:00.000Z'],
    ['UTC', 'today', '2026-12-17T16:00:00.000Z', '2026-12-17T00:00:00.000Z'],
    ['America/Caracas', 'week', '2026-12-18T02:00:00.000Z', '2026-12-11T02:00:00.000Z'],
    ['America/Caracas', 'month', '2026-12-18T02:00:00.000Z', '2026-11-18T02:00:00.000Z'],
    ['Asia/Tokyo', 'all', '2026-12-18T02:00:00.000Z', '1970-01-01T00:00:00.000Z'],
  ])('%s: %s at %s starts at %s', (zone, period, now, start) => {
    process.env.TZ = zone;
    expect(new Date(periodStart(period, new Date(now))).toISOString()).toBe(start);
  });

  it('an order received at 23:30 local time yesterday is not in today, though its UTC date is today', () => {
    process.env.TZ = 'America/Caracas';
    const now = new Date('2026-12-17T15:00:00.000Z');
    const lateYesterday = order({ created_at: '2026-12-17T03:30:00.000Z' });
    const data = prepareDashboard([lateYesterday], [], []);
    expect(periodFigures(data, periodStart('today', now)).received).toBe(0);
    expect(periodFigures(data, periodStart('week', now)).received).toBe(1);
  });
});

let next = 0;
function order(changes: Partial<WorkOrder>): WorkOrder {
  return { ...SAMPLE_WORK_ORDER, id: `wo_${++next}`, used_parts: [], remaining_balance: 0, created_at: '2026-12-17T12:00:00.000Z', updated_at: '2026-12-17T12:00:00.000Z', ...changes };
}
const movement = (type: CashMovement['type'], amount: number, created_at: string): CashMovement =>
  ({ id: `mov_${++next}`, type, amount, payment_method: 'CARD', description: '', created_at, synced: false });
const part = (id: string, stock: number, min_stock: number): InventoryItem =>
  ({ id, sku: id, name: id, category: 'OTHER', compatible_models: [], cost_price: 0, sale_price: 0, stock, min_stock, synced: true, updated_at: '' });

describe('figures', () => {
  const start = Date.parse('2026-12-17T00:00:00.000Z');
  const early = '2026-12-10T00:00:00.000Z';
  const inside = '2026-12-17T10:00:00.000Z';

  it('an empty database gives zeros and no lists', () => {
    const data = prepareDashboard([], [], []);
    expect(periodFigures(data, 0)).toEqual({ received: 0, delivered: 0, income: 0, counterSales: 0, spending: 0, partsCost: 0, netProfit: 0 });
    expect(data.standing).toEqual({ waiting: 0, inRepair: 0, ready: 0, workshopBalances: 0, receivables: 0, stockAlerts: [], recentOrders: [] });
  });

  it('period-bound figures follow the start; the pipeline, balances and alerts do not', () => {
    const orders = [
      order({ status: 'RECEIVED', created_at: inside, remaining_balance: 10 }),
      order({ status: 'DIAGNOSIS', created_at: early, remaining_balance: 5 }),
      order({ status: 'BUDGET_APPROVAL', created_at: 'not a time' }),
      order({ status: 'IN_REPAIR', created_at: inside }),
      order({ status: 'READY', created_at: inside, remaining_balance: 20 }),
      order({ status: 'WARRANTY', remaining_balance: 3 }),
      order({ status: 'CANCELLED', remaining_balance: 100 }),
      order({ status: 'DELIVERED', delivered_at: inside, remaining_balance: 40,
        used_parts: [{ part_id: 'p', name: 'p', cost_price: 7, unit_price: 9, quantity: 0 }, { part_id: 'q', name: 'q', cost_price: 2, unit_price: 3, quantity: 3 },
          { part_id: 'r', name: 'r', cost_price: 4, unit_price: 5 }] }),
      order({ status: 'DELIVERED', delivered_at: early, used_parts: [{ part_id: 'p', name: 'p', cost_price: 100, unit_price: 1, quantity: 1 }] }),
      // Delivered without a delivery time: never delivered in any period, its parts never cost.
      order({ status: 'DELIVERED', used_parts: [{ part_id: 'p', name: 'p', cost_price: 1000, unit_price: 1, quantity: 1 }] }),
    ];
    const movements = [
      movement('DIRECT_SALE', 15, inside), movement('REPAIR_ADVANCE', 20, inside), movement('REPAIR_PAYMENT', 30, inside),
      movement('EXPENSE', 12.5, inside), movement('WITHDRAWAL', 50, inside), movement('DIRECT_SALE', 99, early),
      { ...movement('DIRECT_SALE', 1000, inside), created_at: undefined as unknown as string },
    ];
    const data = prepareDashboard(orders, movements, [part('a', 2, 2), part('b', 3, 2), part('c', 0, 0)]);

    expect(periodFigures(data, start)).toEqual({
      received: 8, delivered: 1, income: 65, counterSales: 15, spending: 62.5, partsCost: 7 + 6 + 4, netProfit: 65 - 17 - 62.5,
    });
    expect(periodFigures(data, 0)).toMatchObject({ received: 9, delivered: 2, income: 164, counterSales: 114, partsCost: 117 });
    expect(data.standing).toMatchObject({ waiting: 3, inRepair: 1, ready: 1, workshopBalances: 10 + 5 + 20 + 3, receivables: 40 });
    expect(data.standing.stockAlerts.map((p) => p.id)).toEqual(['a', 'c']);
  });

  it('spending above income gives a negative net profit', () => {
    const data = prepareDashboard([], [movement('DIRECT_SALE', 5, inside), movement('EXPENSE', 8, inside)], []);
    expect(periodFigures(data, start).netProfit).toBe(-3);
  });

  it('recent activity: the six latest by updated_at, latest first, unreadable times last', () => {
    const times = ['2026-12-01', '2026-12-09', 'x', '2026-12-05', '2026-12-12', '2026-12-03', '2026-12-11', '2026-12-07'];
    const orders = times.map((t, i) => order({ id: `o${i}`, updated_at: t === 'x' ? 'x' : `${t}T00:00:00.000Z` }));
    expect(prepareDashboard(orders, [], []).standing.recentOrders.map((o) => o.id)).toEqual(['o4', 'o6', 'o1', 'o7', 'o3', 'o5']);
  });

  it.each([1, 3, 100])('folded %i records at a time, as a table is read, the data is the same as from whole lists', (size) => {
    const times = ['2026-12-01', '2026-12-09', 'x', '2026-12-09', '2026-12-12', '2026-12-03', '2026-12-11', '2026-12-09', '2026-12-02'];
    const statuses = ['RECEIVED', 'DELIVERED', 'READY', 'CANCELLED', 'IN_REPAIR', 'DELIVERED', 'DIAGNOSIS', 'WARRANTY', 'DELIVERED'] as const;
    const orders = times.map((t, i) => order({ id: `o${i}`, status: statuses[i], remaining_balance: i, updated_at: t === 'x' ? 'x' : `${t}T00:00:00.000Z`,
      created_at: `${t === 'x' ? '2026-11-30' : t}T10:00:00.000Z`, delivered_at: statuses[i] === 'DELIVERED' ? `${t}T12:00:00.000Z` : undefined }));
    const movements = [movement('DIRECT_SALE', 15, inside), movement('EXPENSE', 12.5, early), movement('REPAIR_PAYMENT', 30, inside), movement('WITHDRAWAL', 5, inside)];
    const parts = [part('a', 2, 2), part('b', 3, 2)];
    const orderFold = new OrderFold();
    const movementFold = new MovementFold();
    for (let at = 0; at < orders.length; at += size) orderFold.add(orders.slice(at, at + size));
    for (let at = 0; at < movements.length; at += size) movementFold.add(movements.slice(at, at + size));
    expect(finishDashboard(orderFold, movementFold, parts)).toEqual(prepareDashboard(orders, movements, parts));
  });
});
