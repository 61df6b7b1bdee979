// Shown after a check-out: the sale as its receipt reads, with the offer to print it.
import { CheckCircle2, Loader2, Printer } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { printSaleReceipt } from '../printing/printReceipts';
import type { PrintResult, SaleReceipt, WorkshopSettings } from '../store/types';
import { moneyText } from '../shared/money';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

/** How long the dialog stays after a print call has finished, so its message can be read. */
export const CLOSE_AFTER_PRINT_MS = 1200;

export function saleReceiptPrintMessage(outcome: { result: PrintResult } | { error: unknown }): string {
  if ('error' in outcome) {
    const message = outcome.error instanceof Error ? outcome.error.message : '';
    return `Error inesperado: ${message || 'Fallo de impresión'}`;
  }
  const { result } = outcome;
  if (!result.success) return `Error: ${result.message}`;
  return result.silent ? '¡Ticket impreso silenciosamente con éxito!' : result.message;
}

function saleTimeText(iso: string): string {
  const date = new Date(iso);
  return `${date.toLocaleDateString()} ${date.toLocaleTimeString([], { hour: '2-digit', minute: '2-digit' })}`;
}

interface SaleReceiptDialogProps {
  sale: SaleReceipt;
  settings: WorkshopSettings;
  onClose: () => void;
}

export function SaleReceiptDialog({ sale, settings, onClose }: SaleReceiptDialogProps) {
  const [printing, setPrinting] = useState(false);
  const [message, setMessage] = useState<string | null>(null);
  const closeTimer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const symbol = settings.currency_symbol;

  useEffect(() => () => {
    if (closeTimer.current) clearTimeout(closeTimer.current);
  }, []);

  const print = async () => {
    setPrinting(true);
    setMessage(null);
    let text: string;
    try {
      text = saleReceiptPrintMessage({ result: await printSaleReceipt(sale, settings) });
    } catch (error) {
      text = saleReceiptPrintMessage({ error });
    }
    setMessage(text);
    setPrinting(false);
    closeTimer.current = setTimeout(onClose, CLOSE_AFTER_PRINT_MS);
  };

  return (
    <DialogShell data-testid="pos-receipt-modal"
      cardClassName="max-w-md overflow-y-auto p-5">
      <DialogHead onClose={onClose} closeTitle="Cerrar sin imprimir" closeTestId="close-pos-receipt-modal"
        icon={<CheckCircle2 className="mt-1 shrink-0 text-emerald-400" size={24} />}
        overline={<p className="text-sm font-semibold text-emerald-300">¡Venta Registrada con Éxito!</p>}
        title="¿Deseas imprimir este documento?" titleClassName="text-base font-bold"
        subtitle={`Comprobante de Venta • Folio: ${sale.id}`} />
      <div className="mt-4 space-y-1 rounded-xl border border-slate-700 bg-slate-950 p-3 font-mono text-xs">
        <div className="flex justify-between text-slate-400"><span>{saleTimeText(sale.date)}</span><span>{sale.paymentMethod}</span></div>
        <p className="text-slate-300">Cliente: {sale.customerName}</p>
        <div className="border-t border-slate-800 pt-1">
          {sale.items.map((line) => (
            <div key={line.part.id} className="flex justify-between gap-2">
              <span className="truncate">{line.quantity}x {line.part.name}</span>
              <span>{moneyText(line.part.sale_price * line.quantity, symbol)}</span>
            </div>
          ))}
        </div>
        <div className="flex justify-between border-t border-slate-800 pt-1 text-sm font-bold">
          <span>TOTAL:</span><span data-testid="pos-receipt-total">{moneyText(sale.total, symbol)}</span>
        </div>
      </div>
      {message && <p data-testid="pos-print-message" className="mt-3 text-sm text-sky-300">{message}</p>}
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" data-testid="pos-skip-print-btn" onClick={onClose}
          className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700">Ahora no</button>
        <button type="button" data-testid="pos-print-ticket-btn" disabled={printing} onClick={() => void print()}
          className="flex items-center gap-2 rounded-lg bg-sky-600 px-4 py-2 text-sm font-semibold text-white hover:bg-sky-500 disabled:opacity-50">
          {printing ? <Loader2 size={16} className="animate-spin" /> : <Printer size={16} />}Imprimir
        </button>
      </div>
    </DialogShell>
  );
}
