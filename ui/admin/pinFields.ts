// The administrator and base technician PIN fields of the settings dialog. A field the user has
// not touched keeps the stored value; a typed PIN is stored only as its hash; an emptied field
// means no PIN. A typed PIN must have 4 to 6 digits: the lock screen accepts nothing shorter, so
// a shorter one would lock everybody out. Nor may it be the PIN of another account.
import { hashPin } from '../lock/pinSecurity';
import type { WorkshopSettings } from '../store/types';
import { MSG_ADMIN_PIN_IN_USE, MSG_TECH_PIN_IN_USE, pinUsedByAnother } from './pinClash';

export const PIN_MAX_DIGITS = 6;

/** What the user typed into each field; undefined while the field is untouched. */
export interface PinEdits {
  admin?: string;
  tech?: string;
}

export const MSG_ADMIN_PIN_LENGTH = 'El PIN Maestro de Administrador debe tener entre 4 y 6 dígitos numéricos.';
export const MSG_TECH_PIN_LENGTH = 'El PIN Base de Técnico debe tener entre 4 y 6 dígitos numéricos.';

const VALID_PIN = /^\d{4,6}$/;

/** Whether a text is a PIN the lock screen can take: 4 to 6 digits. */
export function isValidPin(pin: string): boolean {
  return VALID_PIN.test(pin);
}

/** Keeps only the digits of a typed text, at most the first six. */
export function keepPinDigits(text: string): string {
  return text.replace(/\D/g, '').slice(0, PIN_MAX_DIGITS);
}

/** The message for a typed PIN that cannot be stored, or null when both fields can be written. */
export function pinEditsProblem(edits: PinEdits): string | null {
  if (edits.admin && !isValidPin(edits.admin)) return MSG_ADMIN_PIN_LENGTH;
  if (edits.tech && !isValidPin(edits.tech)) return MSG_TECH_PIN_LENGTH;
  return null;
}

async function storedPin(edit: string | undefined, stored: string | undefined): Promise<string | undefined> {
  if (edit === undefined) return stored;
  return edit === '' ? '' : hashPin(edit);
}

/** The message for a typed PIN that another account of the row (with the other typed PIN) already uses, or null. */
export async function pinEditsClash(row: WorkshopSettings, edits: PinEdits): Promise<string | null> {
  // Each typed PIN counts as the stored value it replaces, so the two fields are checked against each other too.
  const accounts = { ...row, admin_pin: edits.admin ?? row.admin_pin, tech_pin: edits.tech ?? row.tech_pin };
  if (edits.admin && (await pinUsedByAnother(edits.admin, accounts, 'admin'))) return MSG_ADMIN_PIN_IN_USE;
  if (edits.tech && (await pinUsedByAnother(edits.tech, accounts, 'tech'))) return MSG_TECH_PIN_IN_USE;
  return null;
}

/**
 * The row to write: the copy with each touched PIN field hashed (or emptied). Refuses, with the
 * message, a typed PIN of the wrong length or one that another account uses.
 */
export async function applyPinEdits(row: WorkshopSettings, edits: PinEdits): Promise<WorkshopSettings> {
  const problem = pinEditsProblem(edits) ?? (await pinEditsClash(row, edits));
  if (problem) throw new Error(problem);
  const result: WorkshopSettings = { ...row, admin_pin: (await storedPin(edits.admin, row.admin_pin)) ?? '' };
  const tech = await storedPin(edits.tech, row.tech_pin);
  if (tech !== undefined) result.tech_pin = tech;
  return result;
}
