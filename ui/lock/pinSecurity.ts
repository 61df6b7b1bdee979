// Access control by numeric PINs: login in the fixed account order with a silent upgrade of
// older stored PINs, the first-run setup test and its save. Hashing lives in pinHashing.ts,
// the lockout in pinLockout.ts; both are re-exported here so callers use one module.
import { offlineDb } from '../store/db';
import { SETTINGS_ROW_ID } from '../store/defaults';
import { newId, nowIso } from '../store/ids';
import { storageGet } from '../store/safeStorage';
import { readSettingsRow } from '../store/reads';
import { isUnsetAdminPin, MIRROR_KEYS, writeSetupMirror } from '../store/settingsMirror';
import type { Technician, UserRole, WorkshopSettings } from '../store/types';
import { CURRENT_PIN_FORM_START, createPinVerifier, hashPin } from './pinHashing';
import { clearPinLockout } from './pinLockout';

export * from './pinHashing';
export * from './pinLockout';
export { PLACEHOLDER_PINS } from '../store/placeholderPins';

export interface PinLoginResult {
  success: boolean;
  role?: UserRole;
  technician?: Technician;
  error?: string;
}

export const MSG_ENTER_PIN = 'Ingrese el PIN.';
export const MSG_WRONG_PIN = 'PIN incorrecto. Intente nuevamente.';
const FALLBACK_WORKSHOP_NAME = 'QUINTAVELLORO Lab';

export function deactivatedTechnicianMessage(name: string): string {
  return `La cuenta del técnico "${name}" se encuentra desactivada. Contacte al administrador.`;
}

/** The row's technician accounts in list order; a missing list, or entries that are no records, count as none. */
export function technicianAccounts(row: Pick<WorkshopSettings, 'technicians'>): Technician[] {
  const list: unknown = row.technicians;
  return Array.isArray(list) ? list.filter((t): t is Technician => !!t && typeof t === 'object') : [];
}

function isCurrentForm(stored: string): boolean {
  return stored.startsWith(CURRENT_PIN_FORM_START);
}

/**
 * Starts the checks of every stored PIN at once and answers them in the account order, so the
 * first match in that order still decides. Values of the same salt and count share one derivation.
 */
function startVerifications(pin: string, storedValues: string[]): (stored: string) => Promise<boolean> {
  const verify = createPinVerifier(pin);
  const pending = new Map<string, Promise<boolean>>();
  for (const stored of storedValues) {
    if (stored && !pending.has(stored)) pending.set(stored, verify(stored));
  }
  return (stored) => pending.get(stored) ?? Promise.resolve(false);
}

async function writeSettingsField(row: WorkshopSettings, change: Partial<WorkshopSettings>): Promise<void> {
  try {
    await offlineDb.settings.update(row.id || SETTINGS_ROW_ID, change);
  } catch {
    // The login stands; the older form stays stored and still verifies.
  }
}

/** Logs in as the administrator, the base technician or the first matching technician account. */
export async function loginWithPin(row: WorkshopSettings, enteredPin: string): Promise<PinLoginResult> {
  const pin = (enteredPin ?? '').trim();
  if (!pin) return { success: false, error: MSG_ENTER_PIN };

  const adminPin = row.admin_pin ?? '';
  const techPin = row.tech_pin ?? '';
  const technicians = technicianAccounts(row);
  const matches = startVerifications(pin, [adminPin, techPin, ...technicians.map((t) => t.pin ?? '')]);

  if (adminPin && (await matches(adminPin))) {
    clearPinLockout();
    if (!isCurrentForm(adminPin)) await writeSettingsField(row, { admin_pin: await hashPin(pin) });
    return { success: true, role: 'ADMIN' };
  }

  if (techPin && (await matches(techPin))) {
    clearPinLockout();
    return { success: true, role: 'TECH' };
  }

  for (const technician of technicians) {
    if (!technician.pin || !(await matches(technician.pin))) continue;
    if (technician.active === false) {
      return { success: false, error: deactivatedTechnicianMessage(technician.name) };
    }
    clearPinLockout();
    if (!isCurrentForm(technician.pin)) {
      const upgraded = await hashPin(pin);
      const list = technicians.map((t) => (t.id === technician.id ? { ...t, pin: upgraded } : t));
      await writeSettingsField(row, { technicians: list });
    }
    return { success: true, role: 'TECH', technician };
  }

  return { success: false, error: MSG_WRONG_PIN };
}

/** Whether the first-run setup still has to run for this row. */
export function isInitialSetupNeeded(row: WorkshopSettings | null | undefined): boolean {
  if (storageGet(MIRROR_KEYS.setupCompleted) === 'true') return false;
  if (!row) return true;
  if (row.is_initial_setup_completed === true) return false;
  return isUnsetAdminPin(row.admin_pin) || String(row.admin_pin).trim().length < 4;
}

/** Saves the first-run setup: workshop name, hashed administrator PIN and an optional first technician. */
export async function completeInitialSetup(
  row: WorkshopSettings,
  adminPin: string,
  workshopName: string,
  techName?: string | null,
  techPin?: string | null,
): Promise<WorkshopSettings> {
  const adminHash = await hashPin(adminPin);

  const trimmedTechName = (techName ?? '').trim();
  const trimmedTechPin = (techPin ?? '').trim();
  let firstTechnician: Technician | null = null;
  if (trimmedTechName && trimmedTechPin) {
    firstTechnician = {
      id: newId('tech_'),
      name: trimmedTechName,
      pin: await hashPin(trimmedTechPin),
      active: true,
      role: 'TECH',
      created_at: nowIso(),
    };
  }

  const base = (await readSettingsRow()) ?? row;
  const { tech_pin: _removed, ...rest } = base;
  const saved: WorkshopSettings = {
    ...rest,
    id: SETTINGS_ROW_ID,
    name: (workshopName ?? '').trim() || base.name || FALLBACK_WORKSHOP_NAME,
    admin_pin: adminHash,
    technicians: firstTechnician ? [firstTechnician] : (base.technicians ?? []),
    is_initial_setup_completed: true,
    pin_lock_enabled: true,
  };
  await offlineDb.settings.put(saved);

  writeSetupMirror(saved.name, adminHash, firstTechnician ? [firstTechnician] : undefined);
  return saved;
}
