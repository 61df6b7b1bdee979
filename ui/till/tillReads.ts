// The counter's reads of the local database, so its components never query it directly. Whole
// tables are read a slice at a time: after years of use they hold tens of thousands of records, and
// one read of them all would hold the page (the lock screen's PIN entry included) for seconds.
import { offlineDb } from '../store/db';
import { readAllInChunks } from '../store/readInChunks';
import type { CashClosing, InventoryItem } from '../store/types';

/**
 * Records per slice of a whole-table read. Measured on the dashboard at 60,000 orders and 100,000
 * movements, each slice folded as it arrives: no main-thread task over 50 ms is left (one read of it
 * all held the page for 1.6 s) and the whole read took no longer; slices of 250 made it a quarter slower.
 */
const SLICE = 1000;

/** Every inventory item in key order; empty when the table cannot be read. */
export async function readPartsOrNone(): Promise<InventoryItem[]> {
  try {
    return await readAllInChunks(offlineDb.inventory, SLICE);
  } catch (error) {
    console.error('Error loading inventory:', error);
    return [];
  }
}

/**
 * The parts whose SKU or barcode equals `code` ignoring letter case, in key order, found through
 * the two indexes instead of reading the whole table at every scan. Empty when nothing can be read.
 */
export async function readPartsWithCode(code: string): Promise<InventoryItem[]> {
  try {
    const [bySku, byBarcode] = await Promise.all([
      offlineDb.inventory.where('sku').equalsIgnoreCase(code).toArray(),
      offlineDb.inventory.where('barcode').equalsIgnoreCase(code).toArray(),
    ]);
    const unique = new Map([...bySku, ...byBarcode].map((part) => [part.id, part]));
    return [...unique.values()].sort((a, b) => (a.id < b.id ? -1 : a.id > b.id ? 1 : 0));
  } catch (error) {
    console.error('Error loading inventory:', error);
    return [];
  }
}

/** Every cash closing. Rejects when the table cannot be read. */
export function readAllCashClosings(): Promise<CashClosing[]> {
  return readAllInChunks(offlineDb.cash_closings, SLICE);
}
