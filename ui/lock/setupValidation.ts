// The first-run wizard's input checks, in their order; the first that fails gives its message.

export interface SetupInput {
  adminPin: string;
  adminPinConfirm: string;
  techPin: string;
}

const DIGITS = /^\d+$/;

export function validateSetupInput({ adminPin, adminPinConfirm, techPin }: SetupInput): string | null {
  const pin = adminPin.trim();
  const confirm = adminPinConfirm.trim();
  if (pin.length < 4 || pin.length > 6) return 'El PIN del Administrador debe tener entre 4 y 6 dígitos numéricos.';
  if (!DIGITS.test(pin)) return 'El PIN del Administrador solo debe contener dígitos numéricos.';
  if (confirm !== pin) return 'Los PINs del Administrador no coinciden.';
  const tech = techPin.trim();
  if (tech) {
    if (tech.length < 4 || tech.length > 6) return 'El PIN del técnico debe tener entre 4 y 6 dígitos numéricos.';
    if (!DIGITS.test(tech)) return 'El PIN del técnico solo debe contener dígitos numéricos.';
    if (tech === pin) return 'El PIN del técnico debe ser diferente al PIN maestro del Administrador.';
  }
  return null;
}
