import { describe, expect, it } from 'vitest';
import { validateSetupInput } from './setupValidation';

describe('first-run wizard checks, in order', () => {
  const ok = { adminPin: ' 2468 ', adminPinConfirm: '2468  ', techPin: '' };
  it.each<[string, Partial<typeof ok>, string | null]>([
    ['equal after trimming', {}, null],
    ['too short', { adminPin: '123', adminPinConfirm: '123' }, 'El PIN del Administrador debe tener entre 4 y 6 dígitos numéricos.'],
    ['not digits', { adminPin: '12a4', adminPinConfirm: '12a4' }, 'El PIN del Administrador solo debe contener dígitos numéricos.'],
    ['confirmation differs', { adminPinConfirm: '2469' }, 'Los PINs del Administrador no coinciden.'],
    ['technician PIN too long', { techPin: '1234567' }, 'El PIN del técnico debe tener entre 4 y 6 dígitos numéricos.'],
    ['technician PIN not digits', { techPin: '13 57' }, 'El PIN del técnico solo debe contener dígitos numéricos.'],
    ['technician PIN equal to the administrator PIN', { techPin: ' 2468' }, 'El PIN del técnico debe ser diferente al PIN maestro del Administrador.'],
    ['blank technician PIN is not checked', { techPin: '   ' }, null],
  ])('%s', (_name, change, message) => {
    expect(validateSetupInput({ ...ok, ...change })).toBe(message);
  });
});
