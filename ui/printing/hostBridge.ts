// The interface's side of the host's printing commands: printer list,
// test ticket and the one way every receipt goes to the thermal printer.
import type { PrinterInfo, PrintTextArgs } from '../host/commands';
import { isHost } from '../host/detect';
import { rejectionText } from '../host/rejectionText';
import type { PrintResult } from '../store/types';

export const SAMPLE_PRINTERS: PrinterInfo[] = [
  { name: 'Impresora Térmica Predeterminada', is_default: true },
  { name: 'POS-58 Series', is_default: false },
  { name: 'POS-80 Series', is_default: false },
  { name: 'EPSON TM-T20', is_default: false },
];

/** The command-call module is its own small chunk, loaded on first use. */
async function loadInvoke() {
  const module = await import('../host/invoke');
  return module.invoke;
}

export async function getPrinters(): Promise<PrinterInfo[]> {
  if (!isHost()) return SAMPLE_PRINTERS;
  try {
    const invoke = await loadInvoke();
    const printers = await invoke('get_printers', {});
    return printers ?? [];
  } catch (error) {
    console.warn('No se pudo obtener la lista de impresoras:', error);
    return SAMPLE_PRINTERS;
  }
}

export async function testPrinter(printerName?: string | null, widthText = '80mm'): Promise<PrintResult> {
  if (!isHost()) {
    const target = printerName || 'impresora predeterminada';
    return {
      success: true,
      silent: false,
      message: `[Simulación Navegador] Ticket de prueba enviado a ${target} (${widthText})`,
    };
  }
  try {
    const invoke = await loadInvoke();
    const answer = await invoke('test_thermal_printer', { printerName: printerName || null, ticketWidth: widthText });
    return { success: true, silent: true, message: answer };
  } catch (error) {
    return { success: false, silent: true, message: rejectionText(error) || 'Error al imprimir ticket de prueba' };
  }
}

/** The texts a print function reports when the host gives none, and outside the host. */
export interface PrintTexts {
  success: string;
  error: string;
  browser: string;
}

/**
 * Sends an already built receipt: through the host's `print_thermal_text` when inside it,
 * otherwise through the browser's print dialog for the page as shown. Never throws.
 */
export async function sendReceipt(args: PrintTextArgs, texts: PrintTexts, onHostError?: (error: unknown) => void): Promise<PrintResult> {
  if (!isHost()) {
    window.print();
    return { success: true, silent: false, message: texts.browser };
  }
  try {
    const invoke = await loadInvoke();
    const answer = await invoke('print_thermal_text', args);
    return { success: true, silent: true, message: answer || texts.success };
  } catch (error) {
    onHostError?.(error);
    return { success: false, silent: true, message: rejectionText(error) || texts.error };
  }
}
