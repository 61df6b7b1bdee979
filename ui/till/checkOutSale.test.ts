// Storing a counter sale and an expense: what is written, what is queued, and nothing half-done.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OfflineDB } from '../store/db';
import { SyncManager } from '../store/sync';
import type { InventoryItem } from '../store/types';
import { checkOutSale, recordExpense } from './checkOutSale';

let db: OfflineDB;
let manager: SyncManager;
let counter = 0;

const part = (id: string, stock: number, sale_price: number, name: string): InventoryItem => ({
  id, sku: id.toUpperCase(), name, category: 'ACCESSORY', compatible_models: [], cost_price: 1, sale_price,
  stock, min_stock: 0, synced: true, updated_at: '2026-01-01T00:00:00.000Z',
});

beforeEach(() => {
  db = new OfflineDB(`counter-${++counter}`);
  manager = new SyncManager({ db, initialOnline: false, apiBase: 'http://127.0.0.1:1/api', fetchImpl: vi.fn() as unknown as typeof fetch });
});
afterEach(() => db.close());

describe('checkOutSale', () => {
  it('lowers stock without queueing it, adds one DIRECT_SALE movement and queues the sale under its sale id', async () => {
    const cable = part('p1', 5, 12.5, 'Cable');
    const glass = part('p2', 2, 5, 'Mica');
    await db.inventory.bulkPut([cable, glass]);
    const receipt = await checkOutSale({ cart: [{ part: cable, quantity: 2 }, { part: glass, quantity: 3 }], paymentMethod: 'CARD', customerName: '' }, manager);

    expect(receipt).toMatchObject({ total: 40, customerName: 'Cliente Mostrador', paymentMethod: 'CARD' });
    expect(receipt.id).toMatch(/^sale_\d+$/);
    expect(receipt.items.map((line) => line.quantity)).toEqual([2, 3]);

    expect(await db.inventory.get('p1')).toEqual({ ...cable, stock: 3 });
    expect(await db.inventory.get('p2')).toEqual({ ...glass, stock: 0 });

    const movements = await db.cash_movements.toArray();
    expect(movements).toEqual([{
      id: movements[0].id, type: 'DIRECT_SALE', amount: 40, payment_method: 'CARD', description: 'Venta mostrador: 2x Cable, 3x Mica',
      reference_sale_id: receipt.id, created_at: receipt.date, synced: false,
    }]);
    expect(movements[0].id).toMatch(/^mov_\d+$/);

    const queue = await db.sync_queue.toArray();
    expect(queue.map((entry) => [entry.entity, entry.action, entry.record_id])).toEqual([['cash_movements', 'CREATE', receipt.id]]);
    expect(queue[0].data).toEqual({
      items: [{ part_id: 'p1', quantity: 2, unit_price: 12.5, name: 'Cable' }, { part_id: 'p2', quantity: 3, unit_price: 5, name: 'Mica' }],
      total: 40, payment_method: 'CARD', customer_name: '',
    });
  });

  it('passes over a part deleted since it went into the cart and keeps the typed name', async () => {
    const kept = part('p1', 1, 3, 'Funda');
    await db.inventory.put(kept);
    const receipt = await checkOutSale({ cart: [{ part: part('gone', 4, 2, 'Borrado'), quantity: 1 }, { part: kept, quantity: 1 }],
      paymentMethod: 'CASH', customerName: 'Ana' }, manager);
    expect(receipt.customerName).toBe('Ana');
    expect(await db.inventory.toArray()).toEqual([{ ...kept, stock: 0 }]);
    expect(await db.inventory.get('gone')).toBeUndefined();
    expect((await db.sync_queue.toArray())[0].data).toMatchObject({ customer_name: 'Ana', total: 5 });
  });

  it.each([
    ['the movement write', () => vi.spyOn(db.table('cash_movements'), 'put').mockRejectedValueOnce(new Error('disk'))],
    ['the queue write', () => vi.spyOn(db.sync_queue, 'add').mockRejectedValueOnce(new Error('QuotaExceededError'))],
  ])('when %s fails, no stock, movement or queue entry is stored', async (_name, breakWrite) => {
    const cable = part('p1', 5, 10, 'Cable');
    await db.inventory.put(cable);
    breakWrite();
    await expect(checkOutSale({ cart: [{ part: cable, quantity: 2 }], paymentMethod: 'CASH', customerName: '' }, manager)).rejects.toThrow();
    expect(await db.inventory.get('p1')).toEqual(cable);
    expect(await db.cash_movements.count()).toBe(0);
    expect(await db.sync_queue.count()).toBe(0);
  });
});

describe('recordExpense', () => {
  it('stores the trimmed concept as a CASH expense and queues its payload', async () => {
    const movement = await recordExpense('12.5', '  Flete  ', manager);
    expect(movement).toMatchObject({ type: 'EXPENSE', amount: 12.5, payment_method: 'CASH', description: 'Flete', synced: false });
    expect(movement!.id).toMatch(/^mov_exp_\d+$/);
    expect(await db.cash_movements.toArray()).toEqual([movement]);
    const queue = await db.sync_queue.toArray();
    expect(queue.map((entry) => [entry.entity, entry.action, entry.record_id, entry.data]))
      .toEqual([['cash_movements', 'CREATE', movement!.id, { amount: 12.5, description: 'Flete', payment_method: 'CASH' }]]);
  });

  it.each([['12,35', 12.35], ['12.35', 12.35], ['035', 35]])('reads the amount %j as %s', async (text, amount) => {
    expect(await recordExpense(text, 'Flete', manager)).toMatchObject({ amount });
  });

  it.each([['0', 'Flete'], ['12,355', 'Flete'], ['-3', 'Flete'], ['abc', 'Flete'], ['', 'Flete'], ['5', '   ']])('writes nothing for amount %j and concept %j', async (amount, concept) => {
    expect(await recordExpense(amount, concept, manager)).toBeNull();
    expect(await db.cash_movements.count()).toBe(0);
  });

  it('stores neither the movement nor its queue entry when the queue write fails', async () => {
    vi.spyOn(db.sync_queue, 'add').mockRejectedValueOnce(new Error('QuotaExceededError'));
    await expect(recordExpense('5', 'Alcohol', manager)).rejects.toThrow();
    expect(await db.cash_movements.count()).toBe(0);
  });
});
