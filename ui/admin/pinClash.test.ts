// One PIN, one account: a new PIN that another account already uses, in any stored form and
// whether that account is active or not, is refused wherever a PIN is set.
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { hashPin, legacyPinHash } from '../lock/pinSecurity';
import { defaultSettingsRow } from '../store/defaults';
import type { Technician, WorkshopSettings } from '../store/types';
import { MSG_ADMIN_PIN_IN_USE, MSG_PIN_IN_USE, MSG_TECH_PIN_IN_USE, pinUsedByAnother, type PinOwner } from './pinClash';
import { applyPinEdits, type PinEdits } from './pinFields';
import { addSectionTechnician, changeTechnicianPin, registerTechnician } from './technicianAccounts';

// Every current-form PIN is a 600,000-round derivation: on a loaded machine a few of them take long.
vi.setConfig({ testTimeout: 180_000 });

const account = (id: string, pin: string, active = true): Technician =>
  ({ id, name: id, pin, active, role: 'TECH', created_at: '2026-01-01T00:00:00.000Z' });

// Administrator 2468 (current hash), base technician 1357 (in clear), Ana 4826 (older hash),
// Luis 7391 (current hash, deactivated), Eva 5555 (in clear).
let row: WorkshopSettings;
beforeAll(async () => {
  row = {
    ...defaultSettingsRow(),
    admin_pin: await hashPin('2468'),
    tech_pin: '1357',
    technicians: [account('ana', await legacyPinHash('4826')), account('luis', await hashPin('7391'), false), account('eva', '5555')],
  };
});

describe('pinUsedByAnother', () => {
  it.each<[string, PinOwner, boolean]>([
    ['2468', 'new-technician', true],
    ['1357', 'new-technician', true],
    ['4826', 'new-technician', true],
    ['7391', 'new-technician', true],
    ['5555', 'new-technician', true],
    ['9999', 'new-technician', false],
    ['5555', { technicianId: 'eva' }, false],
    ['5555', { technicianId: 'ana' }, true],
    ['2468', 'admin', false],
    ['1357', 'admin', true],
    ['1357', 'tech', false],
    ['2468', 'tech', true],
  ])('%s for %j: %s', async (pin, owner, used) => {
    expect(await pinUsedByAnother(pin, row, owner)).toBe(used);
  });
});

describe('setting a PIN that another account uses', () => {
  it('the accounts tab and the section refuse it for a new account or a PIN change', async () => {
    const list = row.technicians;
    for (const change of [
      await registerTechnician(list, 'Nuevo', '2468', row),
      await addSectionTechnician(list, 'Nuevo', '7391', row),
      await addSectionTechnician(list, 'Nuevo', '9999', { admin_pin: '9999' }),
      await changeTechnicianPin(list, 'eva', '4826', row),
    ]) {
      expect(change).toEqual({ error: MSG_PIN_IN_USE });
    }
    expect(await changeTechnicianPin(list, 'eva', '5555', row)).toMatchObject({ message: 'PIN del técnico actualizado exitosamente.' });
  });

  it.each<[PinEdits, string | null]>([
    [{ admin: '4826' }, MSG_ADMIN_PIN_IN_USE],
    [{ admin: '1357' }, MSG_ADMIN_PIN_IN_USE],
    [{ admin: '7391' }, MSG_ADMIN_PIN_IN_USE],
    [{ tech: '2468' }, MSG_TECH_PIN_IN_USE],
    [{ tech: '5555' }, MSG_TECH_PIN_IN_USE],
    [{ admin: '1111', tech: '1111' }, MSG_ADMIN_PIN_IN_USE],
    [{ admin: '2468' }, null],
    [{ admin: '1111', tech: '2468' }, null],
  ])('the administrator and base technician fields %j', async (edits, message) => {
    const written = applyPinEdits(row, edits);
    if (message) await expect(written).rejects.toThrow(message);
    else await expect(written).resolves.toMatchObject({ id: row.id });
  });
});
