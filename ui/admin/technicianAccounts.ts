// Technician accounts as the settings dialog changes them. Each operation takes the current
// list and answers either a refusal (its message) or the new list and the success message;
// nothing here writes. Two places add accounts and count the 50-account limit differently:
// the accounts tab counts active accounts and checks the limit only when one is switched back
// on; the access-control section counts every account and checks the limit when adding.
import { hashPin } from '../lock/pinSecurity';
import { newId, nowIso } from '../store/ids';
import type { Technician } from '../store/types';
import { MSG_PIN_IN_USE, pinUsedByAnother, type PinAccounts } from './pinClash';
import { isValidPin } from './pinFields';

export const TECHNICIAN_LIMIT = 50;
/** Longest name a field takes: the lock screen and the receipts show it whole. */
export const TECHNICIAN_NAME_MAX = 80;

export type AccountChange = { error: string } | { list: Technician[]; message: string };

/** The PINs of the accounts outside the list: the administrator's and the base technician's. */
export type BasePins = Pick<PinAccounts, 'admin_pin' | 'tech_pin'>;

const quoted = (name: string) => `"${name}"`;

export function isActive(technician: Technician): boolean {
  return technician.active !== false;
}

export function activeCount(list: Technician[]): number {
  return list.filter(isActive).length;
}

/** The first two characters of the name in capitals, for the account's square. */
export function initials(name: string): string {
  return (name ?? '').slice(0, 2).toUpperCase();
}

// ---- The accounts tab ---------------------------------------------------------------------

export async function registerTechnician(list: Technician[], name: string, pin: string, basePins: BasePins): Promise<AccountChange> {
  const trimmedName = name.trim();
  if (!trimmedName) return { error: 'Por favor ingrese el nombre del técnico.' };
  const trimmedPin = pin.trim();
  if (!isValidPin(trimmedPin)) return { error: 'El PIN debe contener entre 4 y 6 dígitos numéricos.' };
  if (await pinUsedByAnother(trimmedPin, { ...basePins, technicians: list }, 'new-technician')) return { error: MSG_PIN_IN_USE };
  const technician: Technician = {
    id: newId('tech_'),
    name: trimmedName,
    pin: await hashPin(trimmedPin),
    active: true,
    role: 'TECH',
    created_at: nowIso(),
  };
  return { list: [...list, technician], message: `Técnico ${quoted(trimmedName)} registrado exitosamente.` };
}

/** Switches an account on or off; null when the account is gone. */
export function toggleTechnician(list: Technician[], id: string): AccountChange | null {
  const technician = list.find((t) => t.id === id);
  if (!technician) return null;
  const reactivating = !isActive(technician);
  if (reactivating && activeCount(list) >= TECHNICIAN_LIMIT) {
    return { error: `No se puede reactivar a ${quoted(technician.name)}. Has alcanzado el cupo máximo de ${TECHNICIAN_LIMIT} técnicos activos.` };
  }
  const changed = { ...technician, active: reactivating, updated_at: nowIso() };
  return {
    list: list.map((t) => (t.id === id ? changed : t)),
    message: reactivating
      ? `Técnico ${quoted(technician.name)} reactivado. Ocupa 1 plaza.`
      : `Técnico ${quoted(technician.name)} desactivado. Plaza liberada.`,
  };
}

export function deleteQuestion(technician: Technician): string {
  return `¿Estás seguro de eliminar permanentemente al técnico ${quoted(technician.name)}?`;
}

export function deleteTechnician(list: Technician[], id: string): AccountChange | null {
  const technician = list.find((t) => t.id === id);
  if (!technician) return null;
  return { list: list.filter((t) => t.id !== id), message: `Técnico ${quoted(technician.name)} eliminado correctamente.` };
}

export async function changeTechnicianPin(list: Technician[], id: string, pin: string, basePins: BasePins): Promise<AccountChange | null> {
  if (!isValidPin(pin)) return { error: 'El nuevo PIN debe tener entre 4 y 6 dígitos.' };
  if (!list.some((t) => t.id === id)) return null;
  if (await pinUsedByAnother(pin, { ...basePins, technicians: list }, { technicianId: id })) return { error: MSG_PIN_IN_USE };
  const hashed = await hashPin(pin);
  const stamp = nowIso();
  return {
    list: list.map((t) => (t.id === id ? { ...t, pin: hashed, updated_at: stamp } : t)),
    message: 'PIN del técnico actualizado exitosamente.',
  };
}

// ---- The access-control section -------------------------------------------------------------

export async function addSectionTechnician(list: Technician[], name: string, pin: string, basePins: BasePins): Promise<AccountChange> {
  if (list.length >= TECHNICIAN_LIMIT) return { error: `Límite máximo de técnicos alcanzado (${TECHNICIAN_LIMIT}).` };
  const trimmedName = name.trim();
  const trimmedPin = pin.trim();
  if (!trimmedName || !trimmedPin) return { error: 'Nombre y PIN del técnico son obligatorios.' };
  if (!isValidPin(trimmedPin)) return { error: 'El PIN del técnico debe tener entre 4 y 6 dígitos numéricos.' };
  if (await pinUsedByAnother(trimmedPin, { ...basePins, technicians: list }, 'new-technician')) return { error: MSG_PIN_IN_USE };
  const technician: Technician = {
    id: newId('tech_'),
    name: trimmedName,
    pin: await hashPin(trimmedPin),
    created_at: nowIso(),
  };
  return { list: [...list, technician], message: '¡Técnico añadido y guardado exitosamente!' };
}
