// What the print prompt says about a just-saved work order.
import type { WorkOrder, WorkshopSettings } from '../store/types';

export const PRINT_PROMPT_TITLE = '¿Deseas imprimir este documento?';
export const PRINT_PROMPT_DOCUMENT_TYPE = 'Ticket de Orden de Reparación';

export function printPromptIdentifier(order: WorkOrder): string {
  return `Orden #${order.order_number}`;
}

export function printPromptDetails(order: WorkOrder, settings: WorkshopSettings): string {
  const total = (order.total_price ?? 0).toFixed(2);
  return `Dispositivo: ${order.brand} ${order.model} • Total: ${settings.currency_symbol}${total}`;
}
