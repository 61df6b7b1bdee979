// One row of the order list: number, date, customer, device, fault, status selector, balance and actions.
import { FileText, Lock, Pencil, Printer, ShieldCheck } from 'lucide-react';
import { formatLocalDate } from '../printing/receiptFormat';
import type { WorkOrder, WorkOrderStatus } from '../store/types';
import { amountOf, type OrderListEntry } from './orderListLogic';
import { ALL_STATUSES, STATUS_STYLES, isKnownStatus, statusStyle } from './statusStyles';
import { isWarrantyEligible } from './warranty';

export interface OrderRowActions {
  onStatusChange: (order: WorkOrder, status: WorkOrderStatus) => void;
  onWarranty: (entry: OrderListEntry) => void;
  onPrintThermal: (order: WorkOrder) => void;
  onPrintSheet: (order: WorkOrder) => void;
  onEditOrder: (order: WorkOrder) => void;
}

interface OrderRowProps extends OrderRowActions {
  entry: OrderListEntry;
  currency: string;
  index: number;
  measure: (row: HTMLTableRowElement | null) => void;
}

const text = (value: unknown) => (typeof value === 'string' ? value : '');
const actionClass = 'flex items-center gap-1 rounded-lg p-1.5 text-slate-400 hover:bg-slate-700/60 hover:text-sky-300';

export function OrderRow({ entry, currency, index, measure, ...actions }: OrderRowProps) {
  const { order, customer } = entry;
  const style = statusStyle(order.status);
  const balance = amountOf(order.remaining_balance);
  const exactModel = text(order.exact_model);
  const status = text(order.status);

  return (
    <tr ref={measure} data-index={index} className="border-t border-slate-800 align-top hover:bg-slate-800/30">
      <td className="px-3 py-2.5 font-mono text-xs font-semibold text-sky-300">{text(order.order_number)}</td>
      <td className="px-3 py-2.5 text-xs text-slate-400">{formatLocalDate(order.created_at)}</td>
      <td className="px-3 py-2.5">
        <p className="truncate text-sm font-medium text-slate-100">{customer?.name || 'Cliente Mostrador'}</p>
        <p className="truncate text-xs text-slate-400">{customer?.phone || 'Sin número'}</p>
      </td>
      <td className="px-3 py-2.5">
        <p className="truncate text-sm text-slate-100">{`${text(order.brand)} ${text(order.model)}`}</p>
        <p className="mt-0.5 flex flex-wrap items-center gap-1 text-[10px]">
          <span className="rounded bg-slate-800 px-1.5 py-0.5 text-slate-300">
            {exactModel && <span className="font-mono">{exactModel} </span>}
            {text(order.color)}
            {order.security_type === 'PATTERN' && (
              <span title="Patrón 3x3 grabado" className="inline-flex items-center gap-0.5 text-amber-300">
                <Lock size={10} aria-hidden="true" /> Patrón
              </span>
            )}
          </span>
        </p>
      </td>
      <td className="px-3 py-2.5">
        <p className="truncate text-xs text-slate-300" title={text(order.reported_issue)}>{text(order.reported_issue)}</p>
      </td>
      <td className="px-3 py-2.5">
        <select
          value={status}
          aria-label={`Estado de la orden ${text(order.order_number)}`}
          onChange={(event) => actions.onStatusChange(order, event.target.value as WorkOrderStatus)}
          className={`w-full rounded-lg border px-2 py-1 text-xs font-semibold ${style.badge}`}
        >
          {/* A status this version does not know is shown as it is until another is chosen. */}
          {!isKnownStatus(status) && <option value={status}>{style.label}</option>}
          {ALL_STATUSES.map((status) => (
            <option key={status} value={status} className="bg-graphite-900 text-slate-100">{STATUS_STYLES[status].label}</option>
          ))}
        </select>
      </td>
      <td className="px-3 py-2.5 text-right">
        <p className={`font-mono text-sm font-semibold ${balance > 0 ? 'text-rose-300' : 'text-emerald-300'}`}>
          {balance > 0 ? `${currency}${balance.toFixed(2)}` : 'Pagado'}
        </p>
        <p className="font-mono text-[10px] text-slate-500">{`Total: ${currency}${amountOf(order.total_price).toFixed(2)}`}</p>
      </td>
      <td className="px-3 py-2.5">
        <div className="flex items-center justify-end gap-0.5">
          {isWarrantyEligible(order) && (
            <button type="button" data-testid="process-warranty-btn" data-order-id={order.id} title="Procesar Garantía Técnica (Reingreso)"
              onClick={() => actions.onWarranty(entry)}
              className="flex items-center gap-1 rounded-lg bg-orange-500/15 p-1.5 text-xs font-semibold text-orange-300 hover:bg-orange-500/25">
              <ShieldCheck size={15} aria-hidden="true" /><span className="hidden 2xl:inline">Garantía</span>
            </button>
          )}
          <button type="button" title="Imprimir ticket térmico POS" aria-label="Imprimir ticket térmico POS" className={actionClass}
            onClick={() => actions.onPrintThermal(order)}>
            <Printer size={15} aria-hidden="true" />
          </button>
          <button type="button" title="Imprimir hoja técnica A4" aria-label="Imprimir hoja técnica A4" className={actionClass}
            onClick={() => actions.onPrintSheet(order)}>
            <FileText size={15} aria-hidden="true" />
          </button>
          <button type="button" title="Editar orden" aria-label="Editar orden" className={actionClass} onClick={() => actions.onEditOrder(order)}>
            <Pencil size={15} aria-hidden="true" />
          </button>
        </div>
      </td>
    </tr>
  );
}
