// What the print prompt says about a just-delivered order: its ticket serves as the delivery voucher.
import type { Customer, WorkOrder } from '../store/types';

export const DELIVERY_PROMPT_TITLE = '¿Deseas imprimir este documento?';
export const DELIVERY_DOCUMENT_TYPE = 'Comprobante de Entrega de Dispositivo';

/** The balance always reads 0.00: delivery collects whatever was left. */
export function deliveryPromptDetails(order: WorkOrder, customer: Customer | undefined, currencySymbol: string): string {
  return `Dispositivo: ${order.brand ?? ''} ${order.model ?? ''} • Cliente: ${customer?.name || 'Cliente'} • Saldo: ${currencySymbol}0.00`;
}
