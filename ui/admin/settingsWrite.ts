// Writing the settings row from the settings dialog: the row and its queue entry together
// (entity "settings", action UPDATE, the whole row), or the row alone for the changes that
// are not synchronised.
import { offlineDb } from '../store/db';
import { saveSynced } from '../store/saveSynced';
import type { WorkshopSettings } from '../store/types';

export async function writeSettingsRow(row: WorkshopSettings, options: { queued?: boolean } = {}): Promise<void> {
  if (options.queued === false) {
    await offlineDb.settings.put(row);
    return;
  }
  await saveSynced([{ entity: 'settings', action: 'UPDATE', record: row }]);
}
