// Administrator PIN values that count as "no PIN set" wherever an admin_pin is tested,
// and that the technician panel shows as input placeholders.
export const PLACEHOLDER_PINS: readonly [string, string] = ['1234', '0000'];

export function isPlaceholderPin(pin: string | null | undefined): boolean {
  return pin === PLACEHOLDER_PINS[0] || pin === PLACEHOLDER_PINS[1];
}
