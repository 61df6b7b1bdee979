// The technical service sheet of one work order, shown over the screen and printed on A4 or letter
// paper through the browser's print dialog (never through the thermal printer).
import { FileText, Printer } from 'lucide-react';
import { useEffect, useRef, type ReactNode } from 'react';
import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';
import { formatLocalDateTime } from './receiptFormat';
import { checklistEntries, checklistKeyLabel, checklistMark, securityText, sheetCustomerDetail, sheetMoney } from './serviceSheet';
import './print.css';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

export interface ServiceSheetA4Props {
  order: WorkOrder;
  settings: WorkshopSettings;
  customer?: Customer | null;
  onClose: () => void;
}

export const CLOSE_AFTER_SHEET_PRINT_MS = 600;

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <p>
      <span className="font-semibold">{label}</span> {children}
    </p>
  );
}

function BoxTitle({ children }: { children: ReactNode }) {
  return <h3 className="mb-1.5 border-b border-gray-300 pb-1 text-[11px] font-bold tracking-wide text-gray-700">{children}</h3>;
}

export function ServiceSheetA4({ order, settings, customer, onClose }: ServiceSheetA4Props) {
  // A close still pending when the sheet goes away is dropped, so it cannot close a sheet opened later.
  const closeTimer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(closeTimer.current), []);

  const printSheet = () => {
    window.print();
    closeTimer.current = window.setTimeout(onClose, CLOSE_AFTER_SHEET_PRINT_MS);
  };

  const cur = settings.currency_symbol;
  const detail = (field: 'name' | 'phone' | 'document_id' | 'address') => sheetCustomerDetail(order, customer, field);
  const discount = typeof order.discount === 'number' ? order.discount : 0;

  return (
    <DialogShell layerClassName="print-overlay" level="over" aria-label="Hoja de Servicio Técnico (A4 / Carta)" cardClassName="print-card service-sheet-card flex max-w-[896px] flex-col overflow-hidden wrap-anywhere">
      <DialogHead onClose={onClose} className="print-hidden no-print items-center gap-3 border-b border-slate-800 px-5 py-3"
        icon={<FileText className="h-6 w-6 text-sky-300" aria-hidden="true" />}
        title="Hoja de Servicio Técnico (A4 / Carta)" titleClassName="font-bold" subtitle={`Orden ${order.order_number}`}
        extra={<>
          <button type="button" onClick={printSheet}
            className="flex items-center gap-2 rounded-lg bg-sky-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-sky-500">
            <Printer size={16} aria-hidden="true" />Imprimir Hoja
          </button>
          <button type="button" data-testid="close-sheet-btn" title="Cerrar hoja técnica" onClick={onClose}
            className="rounded-lg bg-slate-800 px-3 py-1.5 text-sm hover:bg-slate-700">
            Cerrar
          </button>
        </>} />

      <div className="print-scroll flex-1 overflow-y-auto bg-slate-950 p-4">
        <article id="service-sheet-page"
          className="mx-auto max-w-[800px] border border-gray-300 bg-white p-8 font-sans text-[12px] leading-snug text-black shadow-lg">
          <header className="flex justify-between gap-6 border-b-4 border-black pb-3">
            <div className="min-w-0">
              <p className="text-xl font-black uppercase text-blue-900">{settings.name}</p>
              <p className="italic text-gray-500">{settings.slogan}</p>
              <p>{`RUT/RIF: ${settings.tax_id ?? ''} | Telf: ${settings.phone ?? ''} | Email: ${settings.email ?? ''}`}</p>
              <p>{settings.address}</p>
            </div>
            <div className="shrink-0 text-right">
              <p className="font-bold">ORDEN DE TRABAJO TÉCNICO</p>
              <p className="font-mono text-2xl font-black">{order.order_number}</p>
              <p>{`Fecha Ingreso: ${formatLocalDateTime(order.created_at)}`}</p>
              <p className="mt-1 inline-block rounded border border-black px-2 py-0.5 text-[11px] font-bold">{`ESTADO: ${order.status ?? ''}`}</p>
            </div>
          </header>

          <div className="mt-4 grid grid-cols-2 gap-4">
            <section className="rounded border border-gray-300 p-3">
              <BoxTitle>DATOS DEL CLIENTE</BoxTitle>
              <Field label="Nombre:">{detail('name') || 'Cliente'}</Field>
              <Field label="Teléfono:">{detail('phone') || 'No registrado'}</Field>
              <Field label="Doc. Identidad:">{detail('document_id') || 'N/A'}</Field>
              <Field label="Dirección:">{detail('address') || 'N/A'}</Field>
            </section>
            <section className="rounded border border-gray-300 p-3">
              <BoxTitle>DATOS DEL DISPOSITIVO</BoxTitle>
              <Field label="Equipo:"><strong>{`${order.brand ?? ''} ${order.model ?? ''}`}</strong></Field>
              <Field label="Modelo Exacto:">{order.exact_model || 'N/A'}</Field>
              <Field label="IMEI / Serial:"><span className="font-mono">{order.imei_or_serial || 'No registrado'}</span></Field>
              <Field label="Color:">{order.color}</Field>
              <Field label="Seguridad:">{securityText(order)}</Field>
            </section>
          </div>

          <section className="mt-4">
            <BoxTitle>FALLA REPORTADA &amp; DIAGNÓSTICO TÉCNICO</BoxTitle>
            <div className="grid grid-cols-2 gap-4">
              <div>
                <p className="font-semibold">Falla manifestada por el cliente:</p>
                <p className="mt-1 rounded bg-gray-100 p-2 italic">{order.reported_issue}</p>
              </div>
              <div>
                <p className="font-semibold">Diagnóstico técnico preliminar:</p>
                <p className="mt-1 p-2">{order.technical_diagnosis || 'Pendiente por revisión detallada en mesa de trabajo.'}</p>
              </div>
            </div>
          </section>

          <section className="mt-4">
            <BoxTitle>INSPECCIÓN TÉCNICA VISUAL AL INGRESAR (CHECKLIST)</BoxTitle>
            <div className="grid grid-cols-4 gap-x-3 gap-y-1">
              {checklistEntries(order).map(([key, state]) => {
                const { mark, tone } = checklistMark(state);
                return (
                  <div key={key} className="flex items-center justify-between gap-1 border-b border-dotted border-gray-300 py-0.5 text-[11px]">
                    <span className="min-w-0 truncate">{checklistKeyLabel(key)}</span>
                    <span className={`shrink-0 font-mono font-bold ${tone}`}>{mark}</span>
                  </div>
                );
              })}
            </div>
          </section>

          <section className="mt-4 flex justify-between gap-6 rounded bg-gray-100 p-3">
            <div>
              <p>Mano de Obra: <strong>{sheetMoney(order.labor_price, cur)}</strong></p>
              <p>Repuestos: <strong>{sheetMoney(order.parts_total, cur)}</strong></p>
              {discount > 0 && <p className="text-red-700">{`Descuento: -${sheetMoney(discount, cur)}`}</p>}
            </div>
            <div className="text-right">
              <p className="text-base font-bold">{`TOTAL: ${sheetMoney(order.total_price, cur)}`}</p>
              <p className="text-green-700">{`Abono Inicial: ${sheetMoney(order.advance_payment, cur)}`}</p>
              <p className="font-black text-red-700">{`SALDO A CANCELAR: ${sheetMoney(order.remaining_balance, cur)}`}</p>
            </div>
          </section>

          <footer className="mt-8 grid grid-cols-2 gap-10 border-t border-gray-300 pt-6 text-center">
            <div>
              {order.customer_signature
                ? <img src={order.customer_signature} alt="Firma cliente" className="mx-auto h-12" />
                : <div className="h-12" />}
              <div className="border-t border-black" />
              <p className="font-bold uppercase">Firma del Cliente</p>
              <p className="text-[10px] text-gray-500">Acepta términos y condiciones de revisión</p>
            </div>
            <div>
              <div className="flex h-12 items-end justify-center font-bold text-gray-600">{order.assigned_technician || 'Taller QUINTAVELLORO'}</div>
              <div className="border-t border-black" />
              <p className="font-semibold">Técnico Receptor</p>
              <p className="text-[10px] text-gray-500">Sello y firma del taller</p>
            </div>
          </footer>
        </article>
      </div>
    </DialogShell>
  );
}
