// The scan lookup through the indexes finds what a read of the whole table would find.
import { beforeEach, describe, expect, it } from 'vitest';
import { offlineDb } from '../store/db';
import type { InventoryItem } from '../store/types';
import { findScannedPart } from './cart';
import { readPartsWithCode } from './tillReads';

const part = (id: string, sku: string, barcode?: string): InventoryItem => ({
  id, sku, barcode, name: id, category: 'OTHER', compatible_models: [], cost_price: 0, sale_price: 1, stock: 1, min_stock: 0, synced: true, updated_at: '',
});

beforeEach(async () => {
  await offlineDb.inventory.clear();
  await offlineDb.inventory.bulkPut([
    part('p3', 'CAB-01'), part('p1', 'X-9', '7501000000017'), part('p2', 'cab-01', 'ABC'), part('p4', 'Ñandú-1'), part('p5', 'Z', 'cab-01'),
  ]);
});

describe('readPartsWithCode', () => {
  it.each<[string, string | undefined]>([
    ['cab-01', 'p2'],
    ['CAB-01', 'p2'],
    ['7501000000017', 'p1'],
    ['abc', 'p2'],
    ['ñandú-1', 'p4'],
    ['CAB', undefined],
    ['750100000001', undefined],
  ])('%j finds %s, as the whole table would', async (code, expected) => {
    const whole = findScannedPart(await offlineDb.inventory.toArray(), code);
    const indexed = findScannedPart(await readPartsWithCode(code), code);
    expect(indexed?.id).toBe(expected);
    expect(indexed?.id).toBe(whole?.id);
  });
});
