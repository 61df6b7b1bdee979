import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OfflineDB } from './db';
import { SAMPLE_WORK_ORDER } from './defaults';
import { saveSynced, saveSyncedBuilt } from './saveSynced';
import { SyncManager } from './sync';
import type { CashMovement, SyncStatus } from './types';

let db: OfflineDB;
let counter = 0;
let fetchImpl: ReturnType<typeof vi.fn>;

function manager(online: boolean) {
  fetchImpl = vi.fn(async () => new Response('{}', { status: 200 }));
  return new SyncManager({ db, initialOnline: online, apiBase: 'http://127.0.0.1:1/api', fetchImpl: fetchImpl as typeof fetch });
}

const movement: CashMovement = {
  id: 'mov_1',
  type: 'DIRECT_SALE',
  amount: 40,
  payment_method: 'CARD',
  description: 'Venta mostrador: 2x Cable',
  reference_sale_id: 'sale_1',
  created_at: '2026-01-01T10:00:00.000Z',
  synced: false,
};

beforeEach(() => {
  db = new OfflineDB(`save-${++counter}`);
});
afterEach(() => db.close());

describe('saveSynced', () => {
  it('writes every record and one queue entry per change, in order, with one time stamp', async () => {
    await db.inventory.put({ id: 'part_1', name: 'Cable' } as never);
    const sale = { items: [{ part_id: 'part_2', quantity: 2, unit_price: 20, name: 'Cable' }], total: 40, payment_method: 'CARD', customer_name: '' };
    await saveSynced(
      [
        { entity: 'customers', action: 'CREATE', record: { id: 'cust_1', name: 'Ana' } },
        { entity: 'work_orders', action: 'CREATE', record: { ...SAMPLE_WORK_ORDER, id: 'wo_1' } },
        { entity: 'cash_movements', action: 'CREATE', record: movement, payload: sale, recordId: 'sale_1' },
        { entity: 'inventory', action: 'DELETE', record: { id: 'part_1' } },
        { entity: 'cash_movements', action: 'CREATE', record: { ...movement, id: 'mov_2' }, queued: false },
      ],
      manager(false),
    );
    expect(await db.customers.get('cust_1')).toEqual({ id: 'cust_1', name: 'Ana' });
    expect((await db.work_orders.get('wo_1'))?.id).toBe('wo_1');
    expect(await db.cash_movements.count()).toBe(2);
    expect(await db.inventory.get('part_1')).toBeUndefined();

    const queue = await db.sync_queue.toArray();
    expect(queue.map((entry) => [entry.entity, entry.action, entry.record_id])).toEqual([
      ['customers', 'CREATE', 'cust_1'],
      ['work_orders', 'CREATE', 'wo_1'],
      ['cash_movements', 'CREATE', 'sale_1'],
      ['inventory', 'DELETE', 'part_1'],
    ]);
    expect(queue[2].data).toEqual(sale);
    expect(queue[3].data).toEqual({ id: 'part_1' });
    expect(new Set(queue.map((entry) => entry.client_timestamp)).size).toBe(1);
    expect(queue[0].client_timestamp).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
  });

  it('stores nothing at all when a later change fails, and rejects', async () => {
    await expect(
      saveSynced(
        [
          { entity: 'customers', action: 'CREATE', record: { id: 'cust_1', name: 'Ana' } },
          { entity: 'work_orders', action: 'CREATE', record: { id: 'wo_1' } },
          // No valid key: the put fails inside the transaction.
          { entity: 'work_orders', action: 'UPDATE', record: { id: undefined } as unknown as { id: string } },
        ],
        manager(true),
      ),
    ).rejects.toThrow();
    expect(await db.customers.count()).toBe(0);
    expect(await db.work_orders.count()).toBe(0);
    expect(await db.sync_queue.count()).toBe(0);
    expect(fetchImpl).not.toHaveBeenCalled();
  });

  it('keeps a record from being stored without its queue entry when the queue write fails', async () => {
    vi.spyOn(db.sync_queue, 'add').mockRejectedValueOnce(new Error('QuotaExceededError'));
    await expect(
      saveSynced([{ entity: 'customers', action: 'CREATE', record: { id: 'cust_1', name: 'Ana' } }], manager(false)),
    ).rejects.toThrow('QuotaExceededError');
    expect(await db.customers.count()).toBe(0);
  });

  it('after commit notifies with the new count and, when online, starts an exchange', async () => {
    const online = manager(true);
    const statuses: SyncStatus[] = [];
    online.subscribe((status) => statuses.push(status));
    await saveSynced([{ entity: 'customers', action: 'CREATE', record: { id: 'cust_1', name: 'Ana' } }], online);
    expect(statuses.some((status) => status.pendingCount === 1)).toBe(true);
    await vi.waitFor(() => expect(fetchImpl).toHaveBeenCalledTimes(1));

    const offline = manager(false);
    await saveSynced([{ entity: 'customers', action: 'CREATE', record: { id: 'cust_2', name: 'Eva' } }], offline);
    expect(fetchImpl).not.toHaveBeenCalled();
  });

  it('after reading: the builder reads inside the transaction, and a failing queue write undoes its writes', async () => {
    await db.inventory.put({ id: 'part_1', name: 'Cable', stock: 5 } as never);
    const sellOne = () => saveSyncedBuilt(['inventory', 'cash_movements'], async (tx) => {
      const part = await tx.inventory.get('part_1');
      return [
        { entity: 'inventory', action: 'UPDATE', record: { ...part!, stock: part!.stock - 1 }, queued: false },
        { entity: 'cash_movements', action: 'CREATE', record: movement, recordId: 'sale_1' },
      ];
    }, manager(false));

    await sellOne();
    expect((await db.inventory.get('part_1'))?.stock).toBe(4);
    expect((await db.sync_queue.toArray()).map((entry) => entry.record_id)).toEqual(['sale_1']);

    vi.spyOn(db.sync_queue, 'add').mockRejectedValueOnce(new Error('QuotaExceededError'));
    await expect(sellOne()).rejects.toThrow('QuotaExceededError');
    expect((await db.inventory.get('part_1'))?.stock).toBe(4);
    expect(await db.sync_queue.count()).toBe(1);
  });
});
