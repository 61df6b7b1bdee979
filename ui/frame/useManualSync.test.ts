import { describe, expect, it } from 'vitest';
import type { SyncResult } from '../store/types';
import { manualSyncToast, MSG_SYNC_DONE, MSG_SYNC_WAITING, type SyncToast } from './useManualSync';

describe("the manual exchange's closing toast", () => {
  it.each<[string, SyncResult, SyncToast]>([
    ['a clean exchange', { success: true }, { message: MSG_SYNC_DONE, kind: 'success' }],
    ['a failure with its message', { success: false, message: 'Sincronización ya en curso' }, { message: 'Sincronización ya en curso', kind: 'warning' }],
    ['a failure without one', { success: false }, { message: MSG_SYNC_WAITING, kind: 'warning' }],
    ['one damaged record left out', { success: true, damagedRecords: 1 },
      { message: 'Sincronización completada. 1 registro del servidor se omitió por estar dañado.', kind: 'warning' }],
    ['several left out', { success: true, damagedRecords: 3 },
      { message: 'Sincronización completada. 3 registros del servidor se omitieron por estar dañados.', kind: 'warning' }],
  ])('%s', (_name, result, toast) => expect(manualSyncToast(result)).toEqual(toast));
});
