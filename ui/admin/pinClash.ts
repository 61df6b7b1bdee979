// One PIN opens one account. The lock screen takes the first account in its order whose stored PIN
// matches, so a PIN shared with another account would open the wrong one (a technician's PIN equal
// to the administrator's opens as administrator). A new PIN is therefore checked against every
// other account's stored PIN, deactivated accounts included, through the same derivation as at login,
// so it is found in any stored form (current hash, older hash, or in clear).
import { createPinVerifier, technicianAccounts } from '../lock/pinSecurity';
import type { WorkshopSettings } from '../store/types';

export const MSG_PIN_IN_USE = 'Ese PIN ya lo usa otra cuenta. Elija un PIN diferente.';
export const MSG_ADMIN_PIN_IN_USE = 'El PIN Maestro de Administrador ya lo usa otra cuenta. Elija un PIN diferente.';
export const MSG_TECH_PIN_IN_USE = 'El PIN Base de Técnico ya lo usa otra cuenta. Elija un PIN diferente.';

/** The accounts of a row that unlock by PIN. */
export type PinAccounts = Partial<Pick<WorkshopSettings, 'admin_pin' | 'tech_pin'>> & Pick<WorkshopSettings, 'technicians'>;

/** Which account a new PIN is for (an account being made, or an existing one whose own PIN is no clash). */
export type PinOwner = 'admin' | 'tech' | 'new-technician' | { technicianId: string };

function otherAccountPins(accounts: PinAccounts, owner: PinOwner): unknown[] {
  const pins: unknown[] = [];
  if (owner !== 'admin') pins.push(accounts.admin_pin);
  if (owner !== 'tech') pins.push(accounts.tech_pin);
  for (const technician of technicianAccounts(accounts)) {
    if (typeof owner === 'object' && technician.id === owner.technicianId) continue;
    pins.push(technician.pin);
  }
  return pins;
}

/** Whether the PIN already opens another account of the row than `owner`. */
export async function pinUsedByAnother(pin: string, accounts: PinAccounts, owner: PinOwner): Promise<boolean> {
  const verify = createPinVerifier(pin);
  const stored = otherAccountPins(accounts, owner).filter((value): value is string => typeof value === 'string' && value !== '');
  const matches = await Promise.all(stored.map((value) => verify(value)));
  return matches.includes(true);
}
