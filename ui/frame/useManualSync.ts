// The root's sync status (kept, not shown) and the hidden manual exchange with its toast.
import { useEffect, useState } from 'react';
import { syncManager } from '../store/sync';
import type { SyncResult, SyncStatus } from '../store/types';

export type SyncToastKind = 'info' | 'success' | 'warning';

export interface SyncToast {
  message: string;
  kind: SyncToastKind;
}

const TOAST_VISIBLE_MS = 4000;
export const MSG_SYNC_STARTED = 'Sincronizando con el servidor central...';
export const MSG_SYNC_DONE = '¡Sincronización completada con éxito!';
export const MSG_SYNC_WAITING = 'Esperando servidor / Modo sin internet. Datos resguardados localmente.';

/** The exchange finished, but records of the service's reply were left out as damaged. */
export function msgSyncDoneWithDamaged(count: number): string {
  return count === 1
    ? 'Sincronización completada. 1 registro del servidor se omitió por estar dañado.'
    : `Sincronización completada. ${count} registros del servidor se omitieron por estar dañados.`;
}

/** What the manual exchange's toast says once the exchange has ended. */
export function manualSyncToast(result: SyncResult): SyncToast {
  if (!result.success) return { message: result.message || MSG_SYNC_WAITING, kind: 'warning' };
  if (result.damagedRecords) return { message: msgSyncDoneWithDamaged(result.damagedRecords), kind: 'warning' };
  return { message: MSG_SYNC_DONE, kind: 'success' };
}

export function useSyncStatus(): SyncStatus {
  const [status, setStatus] = useState<SyncStatus>({ isOnline: true, isSyncing: false, pendingCount: 0, lastSyncTime: null });
  useEffect(() => syncManager.subscribe(setStatus), []);
  return status;
}

export function useManualSync(): { toast: SyncToast | null; runManualSync: () => Promise<void> } {
  const [toast, setToast] = useState<SyncToast | null>(null);

  const runManualSync = async () => {
    setToast({ message: MSG_SYNC_STARTED, kind: 'info' });
    setToast(manualSyncToast(await syncManager.triggerSync()));
    setTimeout(() => setToast(null), TOAST_VISIBLE_MS);
  };
  return { toast, runManualSync };
}
