// Merges the local service's copy of the workshop settings into the stored row, field by field.
// Identity texts come from the service; the name, PINs, technicians and setup state stay local
// (the mirror may fill an empty, default or placeholder name or PIN); the rest stays as stored.
import { DEFAULT_WORKSHOP_SETTINGS } from './defaults';
import { readTechnicianList } from './settingsFieldKinds';
import { isDefaultOrEmptyName, isUnsetAdminPin, type SettingsMirror } from './settingsMirror';
import type { WorkshopSettings } from './types';

/**
 * Texts that the service's value replaces unless it is null or absent (an empty text is taken).
 * A value of another type is not a text and is ignored like null.
 */
const SERVER_TEXT_FIELDS = [
  'slogan',
  'tax_id',
  'phone',
  'email',
  'address',
  'warranty_terms',
  'receipt_disclaimer',
  'logo_url',
] as const;

export function mergeServerSettings(
  stored: WorkshopSettings | undefined,
  server: Partial<Record<keyof WorkshopSettings, unknown>>,
  mirror: SettingsMirror,
): WorkshopSettings {
  const base: WorkshopSettings = stored ?? { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [] };
  const setupDone = mirror.setupDone || base.is_initial_setup_completed === true;
  const merged: WorkshopSettings = { ...DEFAULT_WORKSHOP_SETTINGS };
  for (const [field, value] of Object.entries(base)) {
    if (value !== undefined) (merged as unknown as Record<string, unknown>)[field] = value;
  }

  for (const field of SERVER_TEXT_FIELDS) {
    const value = server[field];
    if (typeof value === 'string') merged[field] = value;
  }

  if (setupDone) {
    merged.name = isDefaultOrEmptyName(base.name) && mirror.name !== null ? mirror.name : merged.name;
  } else {
    const serverName = typeof server.name === 'string' ? server.name : '';
    merged.name = serverName || base.name || DEFAULT_WORKSHOP_SETTINGS.name;
  }

  merged.admin_pin = isUnsetAdminPin(base.admin_pin) && mirror.adminPin !== null ? mirror.adminPin : merged.admin_pin;
  if (base.tech_pin === undefined) delete merged.tech_pin;
  else merged.tech_pin = base.tech_pin;

  if (Array.isArray(base.technicians) && base.technicians.length > 0) merged.technicians = base.technicians;
  else merged.technicians = readTechnicianList(server.technicians);

  merged.is_initial_setup_completed = setupDone;
  merged.pin_lock_enabled = typeof base.pin_lock_enabled === 'boolean' ? base.pin_lock_enabled : setupDone;
  return merged;
}
