// The inventory screen's reads and writes: a save or deletion and its queue entry in one transaction.
import { offlineDb } from '../store/db';
import { saveSynced } from '../store/saveSynced';
import type { InventoryItem } from '../store/types';

/** The whole inventory table in key order (ascending id). */
export function loadInventory(): Promise<InventoryItem[]> {
  return offlineDb.inventory.toArray();
}

export function storePart(record: InventoryItem, isEdit: boolean): Promise<void> {
  return saveSynced([{ entity: 'inventory', action: isEdit ? 'UPDATE' : 'CREATE', record }]);
}

/** Deletes a part; its queue entry carries only the id. */
export function removePart(id: string): Promise<void> {
  return saveSynced([{ entity: 'inventory', action: 'DELETE', record: { id } }]);
}
