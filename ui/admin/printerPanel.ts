// What the printer tab shows of the working copy, and the texts of its test print.
import type { PrintResult, WorkshopSettings } from '../store/types';

export type PanelMessage = { kind: 'success' | 'error'; text: string } | null;

export function shownPrinterName(settings: WorkshopSettings): string {
  return settings.thermal_printer_name ?? '';
}

export function shownTicketWidth(settings: WorkshopSettings): '58mm' | '80mm' {
  return settings.ticket_width === '58mm' ? '58mm' : '80mm';
}

export function shownAutoCut(settings: WorkshopSettings): boolean {
  return settings.auto_cut ?? true;
}

export function testPrintMessage(result: PrintResult): PanelMessage {
  return result.success
    ? { kind: 'success', text: result.message || 'Ticket de prueba enviado correctamente.' }
    : { kind: 'error', text: result.message || 'No se pudo comunicar con la impresora.' };
}

export function testPrintFailure(error: unknown): PanelMessage {
  return { kind: 'error', text: (error instanceof Error && error.message) || 'Error inesperado al probar la impresora.' };
}
