// The counter-sale receipt as thermal-printer text with inline ESC/POS codes.
import type { SaleReceipt, WorkshopSettings } from '../store/types';
import { ESC_ALIGN_CENTER, ESC_ALIGN_LEFT, ESC_BOLD_OFF, ESC_BOLD_ON } from './escpos';
import { firstChars, fitLine, formatLocalDateTime, money, receiptColumns, workshopIdentityLines } from './receiptFormat';

export function buildSaleReceipt(sale: SaleReceipt, settings: WorkshopSettings, widthText = '80mm'): string {
  const width = receiptColumns(widthText);
  const rule = '-'.repeat(width);
  const cur = settings.currency_symbol;
  const lines: string[] = [];
  const add = (line: string, when = true) => { if (when) lines.push(line); };

  lines.push(...workshopIdentityLines(settings));
  add(rule);
  add(ESC_BOLD_ON);
  add('TICKET DE VENTA DIRECTA');
  add(`FOLIO: ${sale.id}`);
  add(ESC_BOLD_OFF);
  add(`Fecha: ${formatLocalDateTime(sale.date)}`);
  add(`Cliente: ${sale.customerName || 'Cliente Mostrador'}`);
  add(`Pago: ${sale.paymentMethod || 'EFECTIVO'}`);
  add(rule);
  add(ESC_ALIGN_LEFT);
  add(fitLine('DESCRIPCION / CANT', 'IMPORTE', width));
  add(rule);
  for (const line of sale.items) {
    const price = line.part.sale_price;
    add(firstChars(line.part.name, width));
    add(fitLine(`  ${line.quantity} x ${money(price, cur)}`, money(price * line.quantity, cur), width));
  }
  add(rule);
  add(ESC_BOLD_ON);
  add(fitLine('TOTAL PAGADO:', money(sale.total, cur), width));
  add(ESC_BOLD_OFF);
  add(rule);
  if (settings.receipt_disclaimer) {
    add(settings.receipt_disclaimer);
    add(rule);
  }
  add(ESC_ALIGN_CENTER);
  add('¡Gracias por su preferencia!');
  add(settings.name || 'QUINTAVELLORO');
  add('\n');
  return lines.join('\n');
}
