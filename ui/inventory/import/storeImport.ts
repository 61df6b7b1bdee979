// Storing an import: the valid preview rows as new parts, each with its queue entry, all in one
// transaction (a failure leaves neither parts nor entries), then an exchange with the local service.
import { nowIso } from '../../store/ids';
import { saveSyncedBulk } from '../../store/saveSynced';
import { syncManager, type SyncManager } from '../../store/sync';
import { importedPart, type ImportPreviewRow } from './importPreview';

export const MSG_NO_VALID_ROWS = 'No hay filas válidas para importar.';
export const PERSIST_ERROR_PREFIX = 'Error al persistir registros en base local: ';

/** Stores the valid rows in preview order and returns how many; rejects, having written nothing, on failure. */
export async function storeImportedParts(rows: readonly ImportPreviewRow[], manager: SyncManager = syncManager): Promise<number> {
  const importTime = nowIso();
  const records = rows.filter((row) => row.isValid).map((row) => importedPart(row, importTime));
  if (records.length === 0) return 0;
  await saveSyncedBulk('inventory', 'CREATE', records, manager, importTime);
  // Whether or not the interface counts itself online; an exchange already running answers at once.
  void manager.triggerSync();
  return records.length;
}
