// The global search: what matches, the limits and order of each group, and a slow earlier search
// never showing its results over a later one.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { findInChunks, readAllInChunks } from '../store/readInChunks';
import { SAMPLE_INVENTORY, SAMPLE_WORK_ORDER } from '../store/defaults';
import type { Customer, Device, WorkOrder } from '../store/types';
import { seedLocalDatabase, startWaitingCatalogLoad } from '../store/seed';
import { resetMirrors } from '../store/tableMirror';
import { GlobalSearchRunner, recordMatches, SEARCH_GROUPS, type GroupScanner, type SearchGroup } from './globalSearch';

const order = (i: number, changes: Partial<WorkOrder> = {}): WorkOrder =>
  ({ ...SAMPLE_WORK_ORDER, id: `wo_${1_700_000_000_000 + i}`, order_number: `OT-2026-${String(i).padStart(4, '0')}`, ...changes });

async function search(query: string): Promise<Record<SearchGroup, string[]>> {
  const shown: Record<string, string[]> = {};
  await new GlobalSearchRunner().run(query, (group, hits) => { shown[group] = hits.map((hit) => (hit as { id: string }).id); });
  return shown as Record<SearchGroup, string[]>;
}

beforeEach(async () => {
  resetMirrors();
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
});

describe('global search', () => {
  it('finds an order by IMEI in any case, and only the five oldest of six matches', async () => {
    await offlineDb.work_orders.bulkPut([
      ...Array.from({ length: 6 }, (_, i) => order(6 - i, { brand: 'Xiaomi' })),
      order(7, { imei_or_serial: 'IMEI356789012345678' }),
    ]);
    expect((await search('imei3567')).orders).toEqual(['wo_1700000000007']);
    expect((await search('  XIAOMI ')).orders).toEqual([1, 2, 3, 4, 5].map((i) => `wo_${1_700_000_000_000 + i}`));
  });

  it('looks in every group with its own fields and limits, skipping fields a record lacks', async () => {
    const customers: Customer[] = [
      { id: 'cust_1', name: 'Ana Núñez', phone: '0414-1', document_id: 'V-9', created_at: '' },
      { id: 'cust_2', name: 'Otro', phone: 'ana', created_at: '' } as Customer,
      { id: 'cust_3', name: 42, phone: null } as unknown as Customer,
    ];
    await offlineDb.customers.bulkPut(customers);
    await offlineDb.inventory.bulkPut(SAMPLE_INVENTORY.map((item) => ({ ...item })));
    await offlineDb.devices.bulkPut(Array.from({ length: 8 }, (_, i) => ({ id: `dev_${i}`, brand: 'Apple', commercial_name: `iPhone ${i}`, exact_model: `A${i}` }) as Device));
    const found = await search('ana');
    expect(found.customers).toEqual(['cust_1', 'cust_2']);
    expect((await search('demo-bat')).parts).toEqual(['sample_inv_item_02']);
    expect((await search('iphone')).devices).toHaveLength(6);
    // Accents are compared as they are.
    expect((await search('nunez')).customers).toEqual([]);
  });

  it('at a first start, a model search waits for the catalogue to be whole instead of finding it half-loaded', async () => {
    const catalog = Array.from({ length: 3 }, (_, i) => ({ id: `dev_${i}`, brand: 'Apple', commercial_name: `iPhone ${i}`, exact_model: `A${i}` }) as Device);
    let finishAdd: () => void = () => {};
    const bulkAdd = offlineDb.devices.bulkAdd.bind(offlineDb.devices);
    vi.spyOn(offlineDb.devices, 'bulkAdd').mockImplementationOnce((async (...args: Parameters<typeof bulkAdd>) => {
      await new Promise<void>((resolve) => { finishAdd = resolve; });
      return bulkAdd(...args);
    }) as never);
    vi.spyOn(console, 'log').mockImplementation(() => {});
    await seedLocalDatabase(offlineDb, catalog, { catalogInBackground: true });
    startWaitingCatalogLoad();
    const shown: Partial<Record<SearchGroup, string[]>> = {};
    const running = new GlobalSearchRunner().run('iphone', (group, hits) => { shown[group] = hits.map((hit) => (hit as { id: string }).id); });
    await vi.waitFor(() => expect(shown.parts).toEqual([]));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(shown.devices).toBeUndefined();
    finishAdd();
    await running;
    expect(shown.devices).toEqual(['dev_0', 'dev_1', 'dev_2']);
    vi.restoreAllMocks();
  });

  it.each([
    ['blanks only', '   '],
    ['regular-expression symbols', '.*+?^${}()|[]\\'],
    ['10,000 characters', 'a'.repeat(10_000)],
  ])('%s find nothing and break nothing', async (_, query) => {
    await offlineDb.work_orders.put(order(1, { brand: 'a', model: '.*' }));
    const found = await search(query);
    expect(found).toEqual({ orders: [], customers: [], parts: [], devices: [] });
  });

  it('matches on text fields only', () => {
    expect(recordMatches({ name: 'Pantalla', sku: 12 }, ['name', 'sku', 'barcode'], '12')).toBe(false);
    expect(recordMatches({ name: 'Pantalla' }, ['name'], 'talla')).toBe(true);
  });

  it('a slow earlier search never shows its results after a later one', async () => {
    let releaseFirst!: () => void;
    const firstHeld = new Promise<void>((resolve) => { releaseFirst = resolve; });
    const cancelledSeen: boolean[] = [];
    const scan: GroupScanner = async (spec, needle, cancelled) => {
      if (needle === 'viejo' && spec.group === 'orders') {
        await firstHeld;
        cancelledSeen.push(cancelled());
        return [{ id: 'old' }];
      }
      return [{ id: `${needle}-${spec.group}` }];
    };
    const runner = new GlobalSearchRunner(scan);
    const shown: string[] = [];
    const show = (group: SearchGroup, hits: object[]) => shown.push(`${group}:${hits.map((hit) => (hit as { id: string }).id)}`);

    const first = runner.run('viejo', show);
    await runner.run('nuevo', show);
    releaseFirst();
    await first;
    expect(shown).toEqual(['orders:nuevo-orders', 'customers:nuevo-customers', 'parts:nuevo-parts', 'devices:nuevo-devices']);
    expect(cancelledSeen).toEqual([true]);
  });

  it('a walk is called off between slices, and stops at its limit', async () => {
    await offlineDb.work_orders.bulkPut(Array.from({ length: 30 }, (_, i) => order(i)));
    let tested = 0;
    let wanted = true;
    const walk = findInChunks(offlineDb.work_orders, () => { tested += 1; wanted = false; return false; }, 5, () => !wanted, 10);
    expect(await walk).toBeNull();
    expect(tested).toBe(10);

    tested = 0;
    const firstSeven = await findInChunks(offlineDb.work_orders, () => ++tested > 0, 7, () => false, 4);
    expect(firstSeven?.map((o) => o.order_number)).toEqual([0, 1, 2, 3, 4, 5, 6].map((i) => `OT-2026-${String(i).padStart(4, '0')}`));
    expect(tested).toBe(7);
    expect(await readAllInChunks(offlineDb.work_orders, 7)).toHaveLength(30);
  });

  it('searching the session\'s copies finds what a walk of the whole tables finds, after every change', async () => {
    const whole = async (query: string) => {
      const needle = query.trim().toLowerCase();
      const found: Record<string, string[]> = {};
      for (const spec of SEARCH_GROUPS) {
        const records = (await spec.table().toArray()) as object[];
        found[spec.group] = records.filter((r) => recordMatches(r, spec.fields, needle)).slice(0, spec.limit).map((r) => (r as { id: string }).id);
      }
      return found;
    };
    const customer = (id: string, name: string, document_id: string): Customer => ({ id, name, phone: '0414', document_id, created_at: '' });
    await offlineDb.customers.bulkPut([customer('c2', 'Ana Pérez', 'V-12345678'), customer('c1', 'Luis', 'V-12345670')]);
    await offlineDb.work_orders.bulkPut(Array.from({ length: 8 }, (_, i) => order(i, { imei_or_serial: `IMEI-V-1234567${i}` })));
    const steps: [string, () => Promise<unknown>][] = [
      ['nothing changed', async () => undefined],
      ['a customer added', () => offlineDb.customers.put(customer('c0', 'Marta', 'V-12345679'))],
      ['a document corrected', () => offlineDb.customers.update('c2', { document_id: 'E-999' })],
      ['a customer deleted', () => offlineDb.customers.delete('c1')],
      ['an order renumbered', () => offlineDb.work_orders.update('wo_1700000000003', { imei_or_serial: 'otro' })],
      ['the orders emptied', () => offlineDb.work_orders.clear()],
    ];
    for (const [name, step] of steps) {
      await step();
      for (const query of ['v-1234567', 'E-999', 'marta']) expect(await search(query), `${name}: ${query}`).toEqual(await whole(query));
    }
  });
});
