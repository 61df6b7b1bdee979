// The service receipt of a work order as thermal-printer text with inline ESC/POS codes.
import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';
import { platformWords } from '../host/platformWords';
import { ESC_ALIGN_CENTER, ESC_ALIGN_LEFT, ESC_BOLD_OFF, ESC_BOLD_ON } from './escpos';
import { fitLine, formatLocalDateTime, money, receiptColumns, workshopIdentityLines } from './receiptFormat';

type CustomerField = 'name' | 'phone' | 'document_id';

/** A customer detail: the order's embedded customer first, then the customer record. */
export function customerDetail(order: WorkOrder, customer: Customer | null | undefined, field: CustomerField): string {
  const embedded = (order.customer as Partial<Record<CustomerField, string>> | undefined)?.[field];
  return embedded || customer?.[field] || '';
}

/** How the receipt names the device's lock; the code or pattern itself is never printed. */
function accessText(securityType: string): string {
  if (securityType === 'PATTERN') return 'Patron [OK]';
  if (securityType === 'PIN' || securityType === 'PASSWORD') return 'PIN: Registrado';
  return 'Sin clave';
}

export function buildServiceReceipt(
  order: WorkOrder,
  customer: Customer | null | undefined,
  settings: WorkshopSettings,
  widthText = '80mm',
): string {
  const width = receiptColumns(widthText);
  const rule = '-'.repeat(width);
  const cur = settings.currency_symbol;
  const lines: string[] = [];
  const add = (line: string, when = true) => { if (when) lines.push(line); };
  const heading = (text: string) => ESC_BOLD_ON + text + ESC_BOLD_OFF;

  const documentId = customerDetail(order, customer, 'document_id');

  lines.push(...workshopIdentityLines(settings));
  add(rule);
  add(ESC_BOLD_ON);
  add('COMPROBANTE DE SERVICIO');
  add(`ORDEN: ${order.order_number}`);
  add(ESC_BOLD_OFF);
  add(`Fecha: ${formatLocalDateTime(order.created_at)}`);
  add(rule);
  add(ESC_ALIGN_LEFT);
  add(heading('DATOS DEL CLIENTE:'));
  add(`Cliente: ${customerDetail(order, customer, 'name') || 'Cliente'}`);
  add(`Telf:    ${customerDetail(order, customer, 'phone') || 'No registrado'}`);
  add(`Doc. ID: ${documentId}`, !!documentId);
  add(rule);
  add(heading('EQUIPO EN SERVICIO:'));
  add(`Modelo:  ${order.brand} ${order.model}`);
  add(`Exacto:  ${order.exact_model}`, !!order.exact_model);
  add(`Serial:  ${order.imei_or_serial}`, !!order.imei_or_serial);
  add(`Color:   ${order.color}`, !!order.color);
  add(`Acceso:  ${accessText(order.security_type)}`);
  add('Falla reportada:');
  add(`"${order.reported_issue}"`);
  add(rule);
  add(heading('DETALLE DE COSTOS:'));
  add(fitLine('Mano de obra / Rev.', money(order.labor_price, cur), width), order.labor_price > 0);
  add(fitLine('Repuestos / Piezas', money(order.parts_total, cur), width), order.parts_total > 0);
  add(fitLine('Descuento aplicado', '-' + money(order.discount, cur), width), order.discount > 0);
  add(fitLine('TOTAL ESTIMADO', money(order.total_price, cur), width));
  add(fitLine('Abono entregado', money(order.advance_payment, cur), width));
  add(ESC_BOLD_ON);
  add(fitLine('SALDO PENDIENTE', money(order.remaining_balance, cur), width));
  add(ESC_BOLD_OFF);
  add(rule);
  add(`Garantia: ${order.warranty_days} dias sobre trabajo realizado.`);
  add(settings.warranty_terms, !!settings.warranty_terms);
  add(settings.receipt_disclaimer, !!settings.receipt_disclaimer);
  add(rule);
  add(ESC_ALIGN_CENTER);
  add('\n');
  add('_'.repeat(Math.min(26, width - 4)));
  add('Firma de Conformidad Cliente');
  add('\n');
  add(`Comprobante emitido por ${settings.name || 'QUINTAVELLORO'}`);
  add(`QUINTAVELLORO v1.0 — ${platformWords().native}`);
  return lines.join('\n');
}
