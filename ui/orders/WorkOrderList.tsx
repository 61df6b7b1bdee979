// The ORDERS screen: every work order with its customer, filtered by status chip and search text,
// with the status changed straight from its row. Only the rows in view are drawn, so a workshop's
// tens of thousands of orders scroll and filter as smoothly as a handful; the newest rows and the
// counts show before every order has been read.
import { useVirtualizer } from '@tanstack/react-virtual';
import { AlertTriangle, ClipboardList, Plus } from 'lucide-react';
import { useDeferredValue, useMemo, useRef, useState } from 'react';
import { PrintPromptDialog } from '../printing/PrintPromptDialog';
import type { WorkOrder, WorkOrderStatus, WorkshopSettings } from '../store/types';
import { deliveryPromptDetails, DELIVERY_DOCUMENT_TYPE, DELIVERY_PROMPT_TITLE } from './deliveryPrompt';
import { NarrowingFilter, type OrderListEntry, type StatusFilter } from './orderListLogic';
import { OrderRow } from './OrderRow';
import { FilterChip, ScreenSearchBox } from './ScreenFilters';
import { errorLineAfterAction, type OrderErrorLine } from './orderErrorLine';
import { changeOrderStatus, STATUS_CHANGE_FAILED } from './statusChange';
import { CHIP_STATUSES, STATUS_STYLES } from './statusStyles';
import { useOrderList } from './useOrderList';
import { WarrantyClaimDialog } from './WarrantyClaimDialog';

export interface WorkOrderListProps {
  settings: WorkshopSettings;
  onOpenNewOrder: () => void;
  onEditOrder: (order: WorkOrder) => void;
  onPrintThermal: (order: WorkOrder) => void;
  onPrintSheet: (order: WorkOrder) => void;
}

// Narrower below 1280 px, so that every column, the actions included, fits the smallest window.
const COLUMNS: { label: string; width: string; right?: boolean }[] = [
  { label: 'Orden', width: 'w-[8rem] xl:w-[8.5rem]' },
  { label: 'Fecha', width: 'w-[5.5rem] xl:w-[6rem]' },
  { label: 'Cliente / Contacto', width: 'w-[8rem] xl:w-[11rem]' },
  { label: 'Dispositivo en Taller', width: 'w-[8.5rem] xl:w-[13rem]' },
  { label: 'Falla / Problema', width: 'w-auto' },
  { label: 'Estado', width: 'w-[10.5rem]' },
  { label: 'Saldo Pend.', width: 'w-[6rem] xl:w-[7rem]', right: true },
  { label: 'Acciones', width: 'w-[9rem] xl:w-[9.5rem]', right: true },
];

const ROW_ESTIMATE_PX = 62;

export function WorkOrderList({ settings, onOpenNewOrder, onEditOrder, onPrintThermal, onPrintSheet }: WorkOrderListProps) {
  const { entries, counts, total, loaded, loadError, showChanged } = useOrderList();
  const [search, setSearch] = useState('');
  const [filter, setFilter] = useState<StatusFilter>('ALL');
  const [warrantyEntry, setWarrantyEntry] = useState<OrderListEntry | null>(null);
  const [deliveredOrder, setDeliveredOrder] = useState<WorkOrder | null>(null);
  const [changeError, setChangeError] = useState<OrderErrorLine | null>(null);
  const actOn = (order: WorkOrder) => setChangeError((line) => errorLineAfterAction(line, order.id));
  const currency = settings.currency_symbol ?? '';

  // Typing stays immediate; the filtering of a long list follows as soon as the page is free.
  const deferredSearch = useDeferredValue(search);
  const narrowing = useRef<NarrowingFilter | null>(null);
  narrowing.current ??= new NarrowingFilter();
  const filterer = narrowing.current;
  const visible = useMemo(() => filterer.apply(entries, filter, deferredSearch), [filterer, entries, filter, deferredSearch]);

  const scrollRef = useRef<HTMLDivElement>(null);
  const virtualizer = useVirtualizer({
    count: visible.length,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_ESTIMATE_PX,
    getItemKey: (index) => visible[index].order.id,
    overscan: 8,
    useFlushSync: false,
  });
  const rows = virtualizer.getVirtualItems();
  const padTop = rows.length > 0 ? rows[0].start : 0;
  const padBottom = rows.length > 0 ? virtualizer.getTotalSize() - rows[rows.length - 1].end : 0;

  const customerOf = (order: WorkOrder) => entries.find((entry) => entry.order.id === order.id)?.customer;

  const onStatusChange = async (order: WorkOrder, status: WorkOrderStatus) => {
    setChangeError(null);
    try {
      const changed = await changeOrderStatus(order.id, status);
      if (!changed) return;
      showChanged(changed);
      if (status === 'DELIVERED') setDeliveredOrder(changed);
    } catch (error) {
      console.error('[Orders] Error cambiando el estado:', error);
      const detail = error instanceof Error && error.message ? `: ${error.message}` : '';
      setChangeError({ orderId: order.id, text: `${STATUS_CHANGE_FAILED} ${order.order_number ?? ''}${detail}. No se guardó ningún cambio; inténtalo de nuevo.` });
    }
  };

  return (
    <section className="space-y-4 text-slate-100">
      <div className="flex flex-wrap items-start justify-between gap-3 rounded-2xl border border-slate-700/60 bg-graphite-900 p-5">
        <div>
          <h2 className="flex flex-wrap items-center gap-2 text-lg font-bold">
            <ClipboardList className="h-5 w-5 text-sky-400" aria-hidden="true" />
            Módulo de Órdenes de Reparación &amp; Trazabilidad
            <span className="rounded-full bg-sky-500/15 px-2 py-0.5 text-xs font-semibold text-sky-300">{`${total} órdenes registradas`}</span>
          </h2>
          <p className="mt-1 text-sm text-slate-400">Control de ingresos, estados de reparación, checklists, abonos y entrega de dispositivos</p>
        </div>
        <button type="button" onClick={onOpenNewOrder}
          className="flex items-center gap-2 rounded-lg bg-blue-600 px-4 py-2 text-sm font-semibold text-white hover:bg-blue-500">
          <Plus className="h-4 w-4" aria-hidden="true" />Nueva Orden de Reparación
        </button>
      </div>

      <div className="space-y-3 rounded-2xl border border-slate-700/60 bg-graphite-900 p-4">
        <ScreenSearchBox value={search} onChange={setSearch}
          placeholder="Buscar por número de orden (OT-2026-XXXX), cliente, teléfono, IMEI o modelo de celular..." />
        <div className="flex flex-wrap gap-2">
          <FilterChip active={filter === 'ALL'} onClick={() => setFilter('ALL')}>{`Todas (${total})`}</FilterChip>
          {CHIP_STATUSES.map((status) => (
            <FilterChip key={status} active={filter === status} onClick={() => setFilter(status)}>
              <span className={`h-2 w-2 rounded-full ${STATUS_STYLES[status].dot}`} aria-hidden="true" />
              {STATUS_STYLES[status].label} ({counts.get(status) ?? 0})
            </FilterChip>
          ))}
        </div>
      </div>

      {(changeError || loadError) && (
        <p role="alert" className="flex items-center gap-2 rounded-xl border border-rose-500/40 bg-rose-500/10 px-4 py-2 text-sm text-rose-200">
          <AlertTriangle className="h-4 w-4 shrink-0" aria-hidden="true" />{changeError?.text ?? loadError}
        </p>
      )}

      <div ref={scrollRef} className="overflow-auto rounded-2xl border border-slate-700/60 bg-graphite-900"
        style={{ maxHeight: 'max(24rem, calc(100vh - 17rem))' }}>
        <table className="w-full min-w-[960px] table-fixed text-left xl:min-w-[1080px]">
          <thead className="sticky top-0 z-10 bg-graphite-900 text-[11px] uppercase tracking-wide text-slate-400">
            <tr>
              {COLUMNS.map((column) => (
                <th key={column.label} scope="col" className={`${column.width} px-3 py-2.5 font-semibold ${column.right ? 'text-right' : ''}`}>{column.label}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {visible.length === 0 ? (
              <tr>
                <td colSpan={COLUMNS.length} className="px-3 py-10 text-center text-sm text-slate-400">
                  {loaded || loadError ? 'No hay órdenes de servicio con los criterios seleccionados' : 'Cargando órdenes...'}
                </td>
              </tr>
            ) : (
              <>
                {padTop > 0 && <tr aria-hidden="true" style={{ height: padTop }} />}
                {rows.map((row) => (
                  <OrderRow key={row.key} index={row.index} measure={virtualizer.measureElement} entry={visible[row.index]} currency={currency}
                    onStatusChange={(order, status) => void onStatusChange(order, status)}
                    onWarranty={(entry) => { actOn(entry.order); setWarrantyEntry(entry); }}
                    onPrintThermal={(order) => { actOn(order); onPrintThermal(order); }}
                    onPrintSheet={(order) => { actOn(order); onPrintSheet(order); }}
                    onEditOrder={(order) => { actOn(order); onEditOrder(order); }} />
                ))}
                {padBottom > 0 && <tr aria-hidden="true" style={{ height: padBottom }} />}
              </>
            )}
          </tbody>
        </table>
      </div>

      {warrantyEntry && (
        <WarrantyClaimDialog order={warrantyEntry.order} customer={warrantyEntry.customer} currencySymbol={currency} onClose={() => setWarrantyEntry(null)}
          onClaimProcessed={(order) => {
            setWarrantyEntry(null);
            showChanged(order);
          }} />
      )}
      {deliveredOrder && (
        <PrintPromptDialog
          isOpen
          title={DELIVERY_PROMPT_TITLE}
          documentType={DELIVERY_DOCUMENT_TYPE}
          documentIdentifier={`Orden #${deliveredOrder.order_number}`}
          details={deliveryPromptDetails(deliveredOrder, customerOf(deliveredOrder), currency)}
          onConfirmPrint={() => {
            const order = deliveredOrder;
            setDeliveredOrder(null);
            onPrintThermal(order);
          }}
          onSkip={() => setDeliveredOrder(null)}
        />
      )}
    </section>
  );
}
