// The inventory screen's rules: low stock, visible rows, editor fields, the saved record and the
// queue entries of saves and deletions.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import type { InventoryItem } from '../store/types';
import { countLowStock, isLowStock, scanTarget, visibleParts, type InventoryFilter } from './inventoryList';
import { removePart, storePart } from './inventoryWrites';
import {
  buildPartRecord, draftFromPart, minStockFieldText, newPartDraft, readMinStockField, readPriceField, readStockField, splitModels,
} from './partEditor';

const part = (id: string, changes: Partial<InventoryItem> = {}): InventoryItem => ({
  id, sku: `SKU-${id}`, name: `Parte ${id}`, category: 'SCREEN', compatible_models: [], cost_price: 1, sale_price: 2,
  stock: 5, min_stock: 2, synced: false, updated_at: '2026-01-01T00:00:00.000Z', ...changes,
});

beforeEach(async () => {
  vi.stubGlobal('fetch', vi.fn(async () => { throw new Error('sin servicio'); }));
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
});

describe('low stock', () => {
  it.each([[2, 2, true], [3, 2, false], [0, 0, true], [1, 2, true]])('stock %i with minimum %i is low: %s', (stock, min_stock, low) => {
    expect(isLowStock({ stock, min_stock })).toBe(low);
  });
  it('is counted over the whole list whatever the filters', () => {
    expect(countLowStock([part('1', { stock: 2 }), part('2', { stock: 3 }), part('3', { stock: 0, min_stock: 1 })])).toBe(2);
  });
});

describe('visible rows', () => {
  const parts = [
    part('a', { name: 'Pantalla Samsung', compatible_models: ['Galaxy A12', 'SM-A125'] }),
    part('b', { name: 'Flex de carga', category: 'FLEX_CABLE', barcode: '7501234567890', stock: 2 }),
    part('c', { name: 'Batería', category: 'BATTERY', sku: 'BAT-IPH11', stock: 9 }),
  ];
  const ids = (filter: Partial<InventoryFilter>) =>
    visibleParts(parts, { search: '', category: 'ALL', lowStockOnly: false, ...filter }).map((p) => p.id);

  it.each<[string, Partial<InventoryFilter>, string[]]>([
    ['no filter', {}, ['a', 'b', 'c']],
    ['a compatible model, any case, blanks around', { search: '  a12 ' }, ['a']],
    ['a barcode', { search: '750123' }, ['b']],
    ['a SKU', { search: 'bat-iph' }, ['c']],
    ['low stock only (2 of minimum 2)', { lowStockOnly: true }, ['b']],
    ['a category chip', { category: 'BATTERY' }, ['c']],
    ['flex cables under no chip but all', { category: 'OTHER' }, []],
    ['search and chip together', { search: 'pantalla', category: 'BATTERY' }, []],
  ])('%s', (_name, filter, expected) => {
    expect(ids(filter)).toEqual(expected);
  });
  it('ignores a part whose models or barcode are not text', () => {
    const odd = part('z', { compatible_models: [7 as unknown as string], barcode: 5 as unknown as string });
    expect(visibleParts([odd], { search: 'x', category: 'ALL', lowStockOnly: false })).toEqual([]);
  });
});

describe('editor fields', () => {
  it.each<[string, (text: string) => number, string, number]>([
    ['price', readPriceField, '12.5', 12.5],
    ['price', readPriceField, '', 0],
    ['price', readPriceField, 'abc', 0],
    ['price', readPriceField, '45,50', 45.5],
    ['stock', readStockField, '', 0],
    ['stock', readStockField, '7', 7],
    ['minimum stock', readMinStockField, '0', 2],
    ['minimum stock', readMinStockField, '', 2],
    ['minimum stock', readMinStockField, '5', 5],
  ])('%s field %j reads %d', (_field, read, text, value) => {
    expect(read(text)).toBe(value);
  });

  it.each([['0', '2'], ['00', '2'], ['', ''], ['5', '5'], ['05', '05'], ['12', '12']])(
    'the minimum stock field typed %j shows %j', (typed, shown) => {
      expect(minStockFieldText(typed)).toBe(shown);
    });

  it('starts a new part with the defaults', () => {
    expect(newPartDraft(1_700_000_123_456)).toEqual({
      sku: 'SKU-123456', barcode: '', name: '', category: 'SCREEN', brand: '', models: '', cost_price: 0, sale_price: 0,
      stock: 1, min_stock: 2, location: '',
    });
  });

  it('splits the models text at commas, dropping blank pieces', () => {
    expect(splitModels(' iPhone 13 , ,  , A2482,')).toEqual(['iPhone 13', 'A2482']);
  });
});

describe('saving and deleting', () => {
  it('a new part: the record as typed, one CREATE whose data is the whole record', async () => {
    const draft = { ...newPartDraft(1), sku: 'SCR-1 ', name: ' Pantalla ', models: 'Galaxy A12, ,  ,SM-A125', cost_price: 3.5, sale_price: 9.9 };
    const record = buildPartRecord(draft, null, 1_700_000_000_000);
    expect(record).toEqual({
      id: 'part_1700000000000', sku: 'SCR-1 ', barcode: '', name: ' Pantalla ', category: 'SCREEN', brand: '',
      compatible_models: ['Galaxy A12', 'SM-A125'], cost_price: 3.5, sale_price: 9.9, stock: 1, min_stock: 2, location: '',
      synced: false, updated_at: '2023-11-14T22:13:20.000Z',
    });
    await storePart(record, false);
    expect(await offlineDb.inventory.toArray()).toEqual([record]);
    const queue = await offlineDb.sync_queue.toArray();
    expect(queue.map((e) => [e.entity, e.action, e.record_id, e.data])).toEqual([['inventory', 'CREATE', record.id, record]]);
  });

  it('an edit keeps the id and the fields the editor does not show, and queues UPDATE', async () => {
    const imported = part('part_imp_1_0', { brand: 'Apple', wholesale_price: 30, barcode: undefined, location: undefined });
    const draft = draftFromPart(imported);
    expect(draft).toMatchObject({ barcode: '', brand: 'Apple', location: '', models: '' });
    const record = buildPartRecord({ ...draft, stock: 0 }, imported, 1_700_000_000_000);
    expect(record).toMatchObject({ id: 'part_imp_1_0', brand: 'Apple', wholesale_price: 30, stock: 0, barcode: '', location: '' });
    await storePart(record, true);
    const [entry] = await offlineDb.sync_queue.toArray();
    expect([entry.action, entry.record_id]).toEqual(['UPDATE', 'part_imp_1_0']);
  });

  it('a deletion removes the part and queues DELETE with only the id', async () => {
    await offlineDb.inventory.put(part('part_9'));
    await removePart('part_9');
    expect(await offlineDb.inventory.count()).toBe(0);
    const queue = await offlineDb.sync_queue.toArray();
    expect(queue.map((e) => [e.action, e.record_id, e.data])).toEqual([['DELETE', 'part_9', { id: 'part_9' }]]);
  });
});

describe('a scanned code', () => {
  it.each<[string, boolean, ReturnType<typeof scanTarget>]>([
    [' 7501 ', true, { field: 'editor', code: '7501' }],
    ['7501', false, { field: 'search', code: '7501' }],
    ['   ', false, null],
  ])('%j with the editor open %s', (code, editorOpen, target) => {
    expect(scanTarget(code, editorOpen)).toEqual(target);
  });
});
