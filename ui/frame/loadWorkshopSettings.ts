// The root's load step: seed the database, read the settings row, repair it from the settings
// mirror, and decide whether the interface starts behind the lock screen.
import { offlineDb } from '../store/db';
import { DEFAULT_WORKSHOP_SETTINGS, SETTINGS_ROW_ID, defaultSettingsRow } from '../store/defaults';
import { isPlaceholderPin } from '../store/placeholderPins';
import { catalogLoaded, seedLocalDatabase, startWaitingCatalogLoad } from '../store/seed';
import { storageGet } from '../store/safeStorage';
import { MIRROR_KEYS } from '../store/settingsMirror';
import type { WorkshopSettings } from '../store/types';

export const MSG_LOAD_FAILED = 'Error de lectura en la base de datos local.';

export interface LoadedSettings {
  settings: WorkshopSettings;
  startLocked: boolean;
}

/** Locked at start when setup is complete and the lock is on or any technician PIN exists. */
export function startsLocked(row: WorkshopSettings): boolean {
  if (row.is_initial_setup_completed !== true) return false;
  return row.pin_lock_enabled === true || (row.technicians?.length ?? 0) > 0 || !!row.tech_pin;
}

export async function loadWorkshopSettings(): Promise<LoadedSettings> {
  // The database remembers a failed opening; open it again explicitly so a retry really retries.
  if (!offlineDb.isOpen()) await offlineDb.open();
  await seedLocalDatabase(undefined, undefined, { catalogInBackground: true });
  const stored = await offlineDb.settings.get(SETTINGS_ROW_ID);

  const setupDone = storageGet(MIRROR_KEYS.setupCompleted) === 'true' || stored?.is_initial_setup_completed === true;
  const mirroredName = storageGet(MIRROR_KEYS.workshopName) || stored?.name || '';
  const mirroredPin = storageGet(MIRROR_KEYS.adminPin) || stored?.admin_pin || '';

  let row: WorkshopSettings;
  if (stored) {
    row = stored;
    if (setupDone && stored.is_initial_setup_completed !== true) {
      row = { ...stored, is_initial_setup_completed: true };
      if (mirroredPin && (!row.admin_pin || isPlaceholderPin(row.admin_pin))) row.admin_pin = mirroredPin;
      if (mirroredName && (!row.name || row.name === DEFAULT_WORKSHOP_SETTINGS.name)) row.name = mirroredName;
      await offlineDb.settings.put(row);
    }
  } else {
    row = {
      ...defaultSettingsRow(),
      id: SETTINGS_ROW_ID,
      name: mirroredName || DEFAULT_WORKSHOP_SETTINGS.name,
      admin_pin: mirroredPin || DEFAULT_WORKSHOP_SETTINGS.admin_pin,
      is_initial_setup_completed: setupDone,
      pin_lock_enabled: setupDone ? true : DEFAULT_WORKSHOP_SETTINGS.pin_lock_enabled,
    };
    await offlineDb.settings.put(row);
  }
  return { settings: row, startLocked: startsLocked(row) };
}

let earlyLoad: Promise<LoadedSettings> | null = null;

/** Starts the load step before the interface's first render, so that the two overlap. */
export function startWorkshopSettingsLoad(): void {
  earlyLoad ??= loadWorkshopSettings();
  earlyLoad.catch(() => undefined); // its taker reports a failure
}

/** The load started early, the first time; a fresh load step after that (a retry). */
export function takeWorkshopSettingsLoad(): Promise<LoadedSettings> {
  const load = earlyLoad ?? loadWorkshopSettings();
  earlyLoad = null;
  return load;
}

/** The message the error screen shows for a failed load step. */
export function loadErrorMessage(error: unknown): string {
  const message = error instanceof Error ? error.message : typeof error === 'string' ? error : '';
  return message || MSG_LOAD_FAILED;
}

/**
 * Starts the catalogue load that seeding left waiting for the first screen, and settles with it:
 * the catalogue load is part of the load step, so its failure is the load step's failure.
 */
export function finishCatalogLoad(): Promise<void> {
  startWaitingCatalogLoad();
  return catalogLoaded();
}
