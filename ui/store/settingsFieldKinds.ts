// Puts right the values of a stored settings row that are of the wrong kind (an old database or
// a hand-edited profile can leave a number as the name, a text as a switch), so no screen breaks
// on them. A number where a text belongs becomes that text (a PIN or a name stays readable), a
// numeric text where a number belongs becomes that number; any other wrong value takes the default. Absent values are left to the callers' own rules.
import { DEFAULT_WORKSHOP_SETTINGS } from './defaults';
import type { Technician, WorkshopSettings } from './types';

type Fixed = { row: WorkshopSettings; changed: boolean };

export function repairFieldKinds(row: WorkshopSettings, setupDone: boolean): Fixed {
  const fixed = { ...row } as unknown as Record<string, unknown>;
  let changed = false;
  for (const [field, fallback] of Object.entries(DEFAULT_WORKSHOP_SETTINGS)) {
    const value = fixed[field];
    if (value === undefined || Array.isArray(fallback) || typeof value === typeof fallback) continue;
    if (field === 'is_initial_setup_completed') continue; // the mirror's flag and the PIN checks decide
    if (typeof fallback === 'string' && typeof value === 'number' && Number.isFinite(value)) fixed[field] = String(value);
    else if (typeof fallback === 'number' && typeof value === 'string' && value.trim() !== '' && Number.isFinite(Number(value))) {
      fixed[field] = Number(value);
    } else if (field === 'pin_lock_enabled') fixed[field] = setupDone;
    else fixed[field] = fallback;
    changed = true;
  }
  return { row: fixed as unknown as WorkshopSettings, changed };
}

function asText(value: unknown): string {
  if (typeof value === 'string') return value;
  return typeof value === 'number' && Number.isFinite(value) ? String(value) : '';
}

/**
 * A technician list as the screens can show it: entries that are no records are dropped, and an
 * id, name or PIN of another kind becomes a text (a number its digits, anything else empty).
 * A value that is not a list gives an empty list.
 */
export function readTechnicianList(value: unknown): Technician[] {
  if (!Array.isArray(value)) return [];
  return value
    .filter((entry): entry is Record<string, unknown> => typeof entry === 'object' && entry !== null && !Array.isArray(entry))
    .map((entry) => {
      const kinds = ['id', 'name', 'pin'] as const;
      if (kinds.every((field) => typeof entry[field] === 'string')) return entry as unknown as Technician;
      const fixed = { ...entry };
      for (const field of kinds) fixed[field] = asText(entry[field]);
      return fixed as unknown as Technician;
    });
}
