// Storing a cash closing: the record and its queue entry in one transaction.
import { saveSynced } from '../store/saveSynced';
import { syncManager, type SyncManager } from '../store/sync';
import type { CashClosing } from '../store/types';

export const CLOSING_SAVED_MESSAGE = '¡Cierre de caja guardado con éxito y encolado para sincronización!';
export const CLOSING_SAVE_FAILED_MESSAGE = 'Error guardando el cierre de caja localmente.';
export const NOTHING_DECLARED_MESSAGE = 'Por favor ingresa el monto de efectivo real contado en caja.';

/** Stores the closing and queues it as CREATE (also when it replaces the date's closing). */
export function saveClosing(closing: CashClosing, manager: SyncManager = syncManager): Promise<void> {
  return saveSynced([{ entity: 'cash_closings', action: 'CREATE', record: closing }], manager);
}
