// The three receipt print functions: resolve the options, build the text, send it.
import type { CashClosing, Customer, PrintOptions, PrintResult, SaleReceipt, WorkOrder, WorkshopSettings } from '../store/types';
import { buildClosingReceipt } from './closingReceipt';
import { sendReceipt } from './hostBridge';
import { buildSaleReceipt } from './saleReceipt';
import { buildServiceReceipt } from './serviceReceipt';

interface ResolvedOptions {
  widthText: string;
  printerName: string | null;
  cutPaper: boolean;
  openDrawer: boolean;
}

/** Options win over the settings; an empty width or printer name counts as absent. */
export function resolvePrintOptions(settings: WorkshopSettings, options: PrintOptions = {}): ResolvedOptions {
  return {
    widthText: options.ticketWidth || settings.ticket_width || '80mm',
    printerName: options.printerName || settings.thermal_printer_name || null,
    cutPaper: options.autoCut !== undefined && options.autoCut !== null ? options.autoCut : (settings.auto_cut ?? true),
    openDrawer: options.openDrawer === true,
  };
}

export async function printServiceReceipt(
  order: WorkOrder,
  customer: Customer | null | undefined,
  settings: WorkshopSettings,
  options?: PrintOptions,
): Promise<PrintResult> {
  const resolved = resolvePrintOptions(settings, options);
  const text = buildServiceReceipt(order, customer, settings, resolved.widthText);
  return sendReceipt(
    { printerName: resolved.printerName, text, cutPaper: resolved.cutPaper, openDrawer: resolved.openDrawer,
      docName: `QUINTAVELLORO_${order.order_number}` },
    {
      success: 'Ticket impreso silenciosamente con éxito.',
      error: 'Error al comunicarse con la impresora térmica.',
      browser: 'Vista previa de impresión activada en el navegador.',
    },
    (error) => console.error('Error during silent thermal printing:', error),
  );
}

export async function printClosingReceipt(closing: CashClosing, settings: WorkshopSettings, options?: PrintOptions): Promise<PrintResult> {
  const resolved = resolvePrintOptions(settings, options);
  const text = buildClosingReceipt(closing, settings, resolved.widthText);
  return sendReceipt(
    { printerName: resolved.printerName, text, cutPaper: resolved.cutPaper, openDrawer: false,
      docName: `ARQUEO_${closing.closing_date}` },
    {
      success: 'Comprobante de arqueo impreso con éxito.',
      error: 'Error al imprimir arqueo de caja.',
      browser: 'Vista previa de arqueo activada en el navegador.',
    },
  );
}

export async function printSaleReceipt(sale: SaleReceipt, settings: WorkshopSettings): Promise<PrintResult> {
  const resolved = resolvePrintOptions(settings);
  const text = buildSaleReceipt(sale, settings, resolved.widthText);
  return sendReceipt(
    { printerName: resolved.printerName, text, cutPaper: resolved.cutPaper, openDrawer: false,
      docName: `TICKET_${sale.id}` },
    {
      success: 'Ticket de venta impreso silenciosamente con éxito.',
      error: 'Error al imprimir ticket de venta.',
      browser: 'Vista previa de ticket de venta activada en el navegador.',
    },
  );
}
