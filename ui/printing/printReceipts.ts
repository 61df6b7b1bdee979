// The receipt print functions: each names its receipt, and all print through one path.
import type { CashClosing, Customer, PrintOptions, PrintResult, SaleReceipt, WorkOrder, WorkshopSettings } from '../store/types';
import { buildClosingReceipt } from './closingReceipt';
import { sendReceipt, type PrintTexts } from './hostBridge';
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

/** One receipt to print: its text at a given width, its spooler document name and its messages. */
interface Receipt {
  build: (widthText: string) => string;
  docName: string;
  /** Only the service receipt may open the cash drawer; the others never do. */
  mayOpenDrawer: boolean;
  texts: PrintTexts;
  onHostError?: (error: unknown) => void;
}

/** The one path of every receipt: resolve the options, build the text at that width, send it. */
async function printReceipt(receipt: Receipt, settings: WorkshopSettings, options?: PrintOptions): Promise<PrintResult> {
  const resolved = resolvePrintOptions(settings, options);
  return sendReceipt(
    { printerName: resolved.printerName, text: receipt.build(resolved.widthText), cutPaper: resolved.cutPaper,
      openDrawer: receipt.mayOpenDrawer && resolved.openDrawer, docName: receipt.docName },
    receipt.texts,
    receipt.onHostError,
  );
}

export function printServiceReceipt(
  order: WorkOrder,
  customer: Customer | null | undefined,
  settings: WorkshopSettings,
  options?: PrintOptions,
): Promise<PrintResult> {
  return printReceipt({
    build: (widthText) => buildServiceReceipt(order, customer, settings, widthText),
    docName: `QUINTAVELLORO_${order.order_number}`,
    mayOpenDrawer: true,
    texts: {
      success: 'Ticket impreso silenciosamente con éxito.',
      error: 'Error al comunicarse con la impresora térmica.',
      browser: 'Vista previa de impresión activada en el navegador.',
    },
    onHostError: (error) => console.error('Error during silent thermal printing:', error),
  }, settings, options);
}

export function printClosingReceipt(closing: CashClosing, settings: WorkshopSettings, options?: PrintOptions): Promise<PrintResult> {
  return printReceipt({
    build: (widthText) => buildClosingReceipt(closing, settings, widthText),
    docName: `ARQUEO_${closing.closing_date}`,
    mayOpenDrawer: false,
    texts: {
      success: 'Comprobante de arqueo impreso con éxito.',
      error: 'Error al imprimir arqueo de caja.',
      browser: 'Vista previa de arqueo activada en el navegador.',
    },
  }, settings, options);
}

export function printSaleReceipt(sale: SaleReceipt, settings: WorkshopSettings): Promise<PrintResult> {
  return printReceipt({
    build: (widthText) => buildSaleReceipt(sale, settings, widthText),
    docName: `TICKET_${sale.id}`,
    mayOpenDrawer: false,
    texts: {
      success: 'Ticket de venta impreso silenciosamente con éxito.',
      error: 'Error al imprimir ticket de venta.',
      browser: 'Vista previa de ticket de venta activada en el navegador.',
    },
  }, settings);
}
