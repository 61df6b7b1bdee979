// The on-screen service ticket of one work order, printed silently through the host or
// through the browser's print dialog.
import { AlertCircle, CheckCircle2, Loader2, Printer, Zap } from 'lucide-react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';
import { isHost } from '../host/detect';
import { platformWords } from '../host/platformWords';
import { printServiceReceipt } from './printReceipts';
import { formatLocalDateTime } from './receiptFormat';
import { customerDetail } from './serviceReceipt';
import { BAR_STRIP, previewAccessText, printSuccessText } from './ticketPreviewText';
import './print.css';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

export interface ThermalTicketPreviewProps {
  order: WorkOrder;
  settings: WorkshopSettings;
  customer?: Customer | null;
  onClose: () => void;
}

export const CLOSE_AFTER_SILENT_PRINT_MS = 1200;
export const CLOSE_AFTER_BROWSER_PRINT_MS = 600;

type Message = { kind: 'success' | 'error'; text: string } | null;

const Rule = ({ dotted = false }: { dotted?: boolean }) => (
  <div className={`my-2 border-t border-black ${dotted ? 'border-dotted' : 'border-dashed'}`} />
);

function Row({ label, children, className = '' }: { label: string; children: ReactNode; className?: string }) {
  return (
    <div className={`flex justify-between gap-2 ${className}`}>
      <span>{label}</span>
      <span>{children}</span>
    </div>
  );
}

export function ThermalTicketPreview({ order, settings, customer, onClose }: ThermalTicketPreviewProps) {
  const [widthText, setWidthText] = useState<string>(settings.ticket_width || '80mm');
  const [printing, setPrinting] = useState(false);
  const [message, setMessage] = useState<Message>(null);
  const inHost = isHost();
  const words = platformWords();
  // A close still pending when the preview goes away is dropped, and a print that ends after the
  // preview was closed schedules none, so neither can close a preview opened later.
  const closeTimers = useRef<number[]>([]);
  const shown = useRef(true);
  useEffect(() => {
    shown.current = true;
    return () => {
      shown.current = false;
      closeTimers.current.forEach((timer) => window.clearTimeout(timer));
    };
  }, []);
  const closeLater = (delayMs: number) => {
    if (shown.current) closeTimers.current.push(window.setTimeout(onClose, delayMs));
  };
  const cur = settings.currency_symbol;
  const amount = (value: number) => `${cur}${(value ?? 0).toFixed(2)}`;

  const silentPrint = async () => {
    setPrinting(true);
    setMessage(null);
    try {
      const result = await printServiceReceipt(order, customer, settings, {
        ticketWidth: widthText,
        printerName: settings.thermal_printer_name,
        autoCut: settings.auto_cut ?? true,
      });
      if (result.success) {
        setMessage({ kind: 'success', text: printSuccessText(result.silent, result.message, settings.thermal_printer_name) });
        closeLater(CLOSE_AFTER_SILENT_PRINT_MS);
      } else {
        setMessage({ kind: 'error', text: result.message });
      }
    } catch (error) {
      const text = error instanceof Error ? error.message : '';
      setMessage({ kind: 'error', text: text || 'Error inesperado al intentar imprimir el comprobante térmico.' });
    } finally {
      setPrinting(false);
    }
  };

  const browserPrint = () => {
    window.print();
    closeLater(CLOSE_AFTER_BROWSER_PRINT_MS);
  };

  const name = customerDetail(order, customer, 'name') || 'Cliente Mostrador';
  const phone = customerDetail(order, customer, 'phone') || 'No registrado';
  const documentId = customerDetail(order, customer, 'document_id');
  const logo = settings.logo || settings.logo_url;
  const is58 = widthText === '58mm';

  return (
    <DialogShell layerClassName="print-overlay" level="over" cardClassName="print-card flex max-w-[512px] flex-col overflow-hidden">
      <div className="print-hidden no-print space-y-3 border-b border-slate-800 p-4">
        <DialogHead onClose={onClose} className="items-start gap-2" icon={<Printer size={20} className="mt-0.5 text-sky-300" />}
          titleClassName="flex items-center gap-2 font-bold" title={<>
            Comprobante Térmico POS
            {inHost && <span className="rounded bg-sky-600/30 px-1.5 py-0.5 text-[10px] text-sky-200">{words.native}</span>}
          </>}
          subtitle={`Orden ${order.order_number} • Impresora: ${settings.thermal_printer_name || words.defaultPrinter}`} />
        <div className="flex flex-wrap items-center gap-2">
          <div className="flex overflow-hidden rounded-lg border border-slate-700">
            {['58mm', '80mm'].map((width) => (
              <button key={width} type="button" onClick={() => setWidthText(width)} data-testid={`ticket-width-${width}`}
                className={`px-3 py-1 text-xs ${widthText === width ? 'bg-sky-600 text-white' : 'bg-slate-900 text-slate-300 hover:bg-slate-800'}`}>
                {width}
              </button>
            ))}
          </div>
          <button type="button" disabled={printing} onClick={silentPrint} data-testid="silent-print-btn"
            title="Envía el ticket directamente a la impresora térmica sin abrir cuadros de diálogo"
            className="flex items-center gap-1 rounded-lg bg-sky-600 px-3 py-1 text-xs font-semibold text-white hover:bg-sky-500 disabled:opacity-60">
            {printing ? <Loader2 size={14} className="animate-spin" /> : <Zap size={14} />}Impresión Silenciosa
          </button>
          <button type="button" onClick={browserPrint} data-testid="browser-print-btn" title={words.printPreviewTitle}
            className="rounded-lg bg-slate-800 p-1.5 text-slate-200 hover:bg-slate-700">
            <Printer size={14} />
          </button>
          <button type="button" onClick={onClose} data-testid="close-receipt-btn" title="Cerrar comprobante y regresar"
            className="ml-auto rounded-lg bg-slate-800 px-3 py-1 text-xs hover:bg-slate-700">
            Cerrar
          </button>
        </div>
      </div>
      {message && (
        <div data-testid="ticket-message" role="status"
          className={`print-hidden no-print flex items-center gap-2 px-4 py-2 text-xs ${message.kind === 'success' ? 'bg-emerald-500/15 text-emerald-200' : 'bg-rose-500/15 text-rose-200'}`}>
          {message.kind === 'success' ? <CheckCircle2 size={14} /> : <AlertCircle size={14} />}
          <span className="flex-1">{message.text}</span>
          <button type="button" className="underline" onClick={() => setMessage(null)}>Cerrar</button>
        </div>
      )}
      <div className="print-scroll flex-1 overflow-y-auto bg-slate-950 p-4">
        <div id="thermal-receipt" data-testid="thermal-receipt"
          className={`${is58 ? 'ticket-58mm' : 'ticket-80mm'} mx-auto bg-white p-4 font-mono text-[11px] leading-tight text-black shadow-lg wrap-anywhere`}>
          <div className="text-center">
            {logo && <img src={logo} alt="Logo Taller" className="mx-auto mb-1 max-h-12 max-w-[140px] object-contain" />}
            <p className="font-bold uppercase">{settings.name || 'MI TALLER'}</p>
            {settings.slogan && <p className="italic">{settings.slogan}</p>}
            {settings.tax_id && <p>RIF / NIT: {settings.tax_id}</p>}
            {settings.phone && <p>Telf: {settings.phone}</p>}
            {settings.address && <p className="text-[9px] text-gray-600">{settings.address}</p>}
          </div>
          <Rule />
          <div className="text-center">
            <p>COMPROBANTE DE SERVICIO</p>
            <p className="text-base font-black">{order.order_number}</p>
            <p>Fecha: {formatLocalDateTime(order.created_at)}</p>
            <div className="mt-1 flex h-7 items-end justify-center gap-[2px]" aria-hidden="true">
              {BAR_STRIP.map((bar, i) => (
                <span key={i} className="bg-black" style={{ height: bar.height, width: bar.width }} />
              ))}
            </div>
          </div>
          <Rule />
          <p className="font-bold">DATOS DEL CLIENTE:</p>
          <p>Nombre: {name}</p>
          <p>Teléfono: {phone}</p>
          {documentId && <p>Doc. ID: {documentId}</p>}
          <Rule />
          <p className="font-bold">EQUIPO EN REPARACIÓN:</p>
          <p className="font-bold">{order.brand} {order.model}</p>
          {order.exact_model && <p>Modelo Exacto: {order.exact_model}</p>}
          {order.imei_or_serial && <p>IMEI/Serial: {order.imei_or_serial}</p>}
          <p>Color: {order.color}</p>
          <p>Seguridad: {previewAccessText(order.security_type)}</p>
          <Rule dotted />
          <p>Falla Reportada:</p>
          <p className="italic">{order.reported_issue}</p>
          <Rule />
          <p className="font-bold">DETALLE DE COSTOS:</p>
          {order.labor_price > 0 && <Row label="Mano de Obra / Revisión:">{amount(order.labor_price)}</Row>}
          {order.parts_total > 0 && <Row label="Repuestos / Materiales:">{amount(order.parts_total)}</Row>}
          {order.discount > 0 && <Row label="Descuento Aplicado:">-{amount(order.discount)}</Row>}
          <Row label="TOTAL ESTIMADO:" className="font-bold">{amount(order.total_price)}</Row>
          <Rule dotted />
          <Row label="Abono Entregado:" className="text-green-700">{amount(order.advance_payment)}</Row>
          <Row label="SALDO PENDIENTE:" className="font-bold text-red-700">{amount(order.remaining_balance)}</Row>
          <Rule />
          <p className="font-bold">TÉRMINOS Y CONDICIONES:</p>
          <p>{settings.receipt_disclaimer || '\u00a0'}</p>
          <p>Garantía: {order.warranty_days} días sobre trabajo realizado. {settings.warranty_terms}</p>
          <Rule />
          <div className="text-center">
            {order.customer_signature ? (
              <>
                <img src={order.customer_signature} alt="Firma cliente" className="mx-auto h-10" />
                <div className="mx-auto w-[160px] border-t border-black" />
                <p>Firma de Conformidad</p>
              </>
            ) : (
              <>
                <div className="h-6" />
                <div className="mx-auto w-[176px] border-t border-black" />
                <p>Firma del Cliente</p>
              </>
            )}
            <p className="mt-2 text-[8px] text-gray-500">{settings.name || 'QUINTAVELLORO'} — Software Profesional de Reparación</p>
          </div>
          <Rule />
        </div>
      </div>
    </DialogShell>
  );
}
