// The settings mirror: four facts of the settings row also kept in local storage, from which a
// lost or emptied row is rebuilt at start-up, plus the first-run flag of the sample records.
// Local storage may be missing or failing: reads then give "none", writes are skipped.
import { DEFAULT_WORKSHOP_SETTINGS, SETTINGS_ROW_ID, defaultSettingsRow } from './defaults';
import { isPlaceholderPin } from './placeholderPins';
import { readTechnicianList, repairFieldKinds } from './settingsFieldKinds';
import { storageGet, storageSet } from './safeStorage';
import type { Technician, WorkshopSettings } from './types';

export const MIRROR_KEYS = {
  setupCompleted: 'quintavelloro_initial_setup_completed',
  workshopName: 'quintavelloro_workshop_name',
  adminPin: 'quintavelloro_admin_pin',
  technicians: 'quintavelloro_technicians',
} as const;

/** Set ("true") once the sample records were stored or found unnecessary; any value counts as set. */
export const SAMPLE_DATA_FLAG_KEY = 'quintavelloro_sample_data_initialized';

export interface SettingsMirror {
  /** The mirrored flag holds exactly "true". */
  setupDone: boolean;
  /** Mirrored workshop name, or null when none (absent or empty). */
  name: string | null;
  /** Mirrored administrator PIN in its stored form, or null when none (absent or empty). */
  adminPin: string | null;
  /** Mirrored technician list; empty when absent, unreadable or not a list. */
  technicians: Technician[];
}

function parseTechnicians(text: string | null): Technician[] {
  if (text === null) return [];
  try {
    return readTechnicianList(JSON.parse(text));
  } catch {
    return [];
  }
}

export function readSettingsMirror(): SettingsMirror {
  return {
    setupDone: storageGet(MIRROR_KEYS.setupCompleted) === 'true',
    name: storageGet(MIRROR_KEYS.workshopName) || null,
    adminPin: storageGet(MIRROR_KEYS.adminPin) || null,
    technicians: parseTechnicians(storageGet(MIRROR_KEYS.technicians)),
  };
}

/** The mirror keys the first-run setup writes; the technicians key only when a technician was made. */
export function writeSetupMirror(name: string, adminPin: string, technicians?: Technician[]): void {
  storageSet(MIRROR_KEYS.setupCompleted, 'true');
  storageSet(MIRROR_KEYS.workshopName, name);
  storageSet(MIRROR_KEYS.adminPin, adminPin);
  if (technicians && technicians.length > 0) storageSet(MIRROR_KEYS.technicians, JSON.stringify(technicians));
}

/**
 * Refreshes the mirror from a row whose setup is complete. A value the row lacks leaves its
 * key as it was. Does nothing for a row whose setup is not complete.
 */
export function writeMirrorFromRow(row: WorkshopSettings): void {
  if (row.is_initial_setup_completed !== true) return;
  storageSet(MIRROR_KEYS.setupCompleted, 'true');
  if (row.name) storageSet(MIRROR_KEYS.workshopName, row.name);
  if (row.admin_pin) storageSet(MIRROR_KEYS.adminPin, row.admin_pin);
  if (Array.isArray(row.technicians) && row.technicians.length > 0) {
    storageSet(MIRROR_KEYS.technicians, JSON.stringify(row.technicians));
  }
}

/** True when a stored name should give way to a mirrored one: empty or the default name. */
export function isDefaultOrEmptyName(name: string | null | undefined): boolean {
  return !name || name === DEFAULT_WORKSHOP_SETTINGS.name;
}

/** True when a stored administrator PIN counts as none set; a value that is not a text is none. */
export function isUnsetAdminPin(pin: unknown): boolean {
  return typeof pin !== 'string' || !pin || isPlaceholderPin(pin);
}

/** A new settings row for an empty table, built from the defaults and the mirror. */
export function settingsRowFromMirror(mirror: SettingsMirror): WorkshopSettings {
  return {
    ...defaultSettingsRow(),
    id: SETTINGS_ROW_ID,
    name: mirror.name ?? DEFAULT_WORKSHOP_SETTINGS.name,
    admin_pin: mirror.adminPin ?? '',
    technicians: mirror.technicians.length > 0 ? mirror.technicians : [],
    is_initial_setup_completed: mirror.setupDone,
    pin_lock_enabled: mirror.setupDone,
  };
}

/** Fills what the stored row lost from the mirror. Returns the repaired copy and whether anything changed. */
export function repairSettingsRow(
  row: WorkshopSettings,
  mirror: SettingsMirror,
): { row: WorkshopSettings; changed: boolean } {
  const repaired: WorkshopSettings = { ...row };
  let changed = false;
  if (mirror.setupDone && repaired.is_initial_setup_completed !== true) {
    repaired.is_initial_setup_completed = true;
    changed = true;
  }
  if (mirror.name !== null && isDefaultOrEmptyName(repaired.name) && repaired.name !== mirror.name) {
    repaired.name = mirror.name;
    changed = true;
  }
  if (mirror.adminPin !== null && isUnsetAdminPin(repaired.admin_pin) && repaired.admin_pin !== mirror.adminPin) {
    repaired.admin_pin = mirror.adminPin;
    changed = true;
  }
  if (mirror.technicians.length > 0 && !(Array.isArray(repaired.technicians) && repaired.technicians.length > 0)) {
    repaired.technicians = mirror.technicians;
    changed = true;
  } else {
    // A damaged list (a text, entries that are no records, a name that is no text) would break
    // the lock screen or count as accounts nobody can log in with.
    const technicians = readTechnicianList(repaired.technicians);
    const same = Array.isArray(repaired.technicians) && technicians.length === repaired.technicians.length
      && technicians.every((t, i) => t === (repaired.technicians as unknown[])[i]);
    if (!same) {
      repaired.technicians = technicians;
      changed = true;
    }
  }
  const kinds = repairFieldKinds(repaired, repaired.is_initial_setup_completed === true);
  return { row: kinds.row, changed: changed || kinds.changed };
}

export function isSampleDataFlagSet(): boolean {
  return storageGet(SAMPLE_DATA_FLAG_KEY) !== null;
}

export function setSampleDataFlag(): void {
  storageSet(SAMPLE_DATA_FLAG_KEY, 'true');
}
