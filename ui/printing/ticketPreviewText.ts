// Texts of the on-screen ticket that differ from the printed receipt's.
import type { SecurityType } from '../store/types';

export function previewAccessText(securityType: SecurityType | string): string {
  if (securityType === 'PATTERN') return 'Patrón [Configurado]';
  if (securityType === 'PIN' || securityType === 'PASSWORD') return 'PIN: Registrado';
  return 'Sin clave';
}

/** Heights of the decorative bar strip: 12 + 3·h px, 2 px wide when h is even, 1 px when odd. */
export const BAR_STRIP = [2, 4, 1, 3, 2, 5, 2, 1, 4, 2, 3, 1, 5, 2, 3, 1, 4, 2, 1, 3, 4, 2, 5, 1, 3].map((h) => ({
  height: 12 + 3 * h,
  width: h % 2 === 0 ? 2 : 1,
}));

/** The success line after a print: the printer's name when the host printed, else the result's text. */
export function printSuccessText(silent: boolean, message: string, printerName: string): string {
  return silent ? `¡Ticket impreso silenciosamente en ${printerName || 'impresora predeterminada'}!` : message;
}
