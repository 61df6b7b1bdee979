// The daily cash closing ("arqueo"): the day's figures, the counted cash, the verdict, the saved
// closing with its print prompt, and the history of closings with a reprint for each.
import { AlertTriangle, Calculator, CheckCircle2, History, Loader2, Printer } from 'lucide-react';
import { useCallback, useEffect, useRef, useState, type FormEvent } from 'react';
import { isHost } from '../host/detect';
import { platformWords } from '../host/platformWords';
import { inputClass, labelClass } from '../shared/formStyles';
import { MoneyInput } from '../shared/MoneyInput';
import { PrintPromptDialog } from '../printing/PrintPromptDialog';
import { printClosingReceipt } from '../printing/printReceipts';
import type { CashClosing, CashMovement, WorkshopSettings } from '../store/types';
import {
  closingFigures, closingHistory, closingOfDate, closingRecord, dayLoaded, defaultClosingDate, differenceText, previewRecord, saveFailureText, type LoadedDay,
} from './cashClosing';
import { amountOf, moneyText } from '../shared/money';
import { CLOSING_SAVED_MESSAGE, CLOSING_SAVE_FAILED_MESSAGE, NOTHING_DECLARED_MESSAGE, saveClosing } from './saveClosing';
import { readMovementsOfDay } from './movementsSince';
import { readAllCashClosings } from './tillReads';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

export interface CashClosingDialogProps {
  settings: WorkshopSettings;
  onClose: () => void;
}

interface Banner {
  type: 'success' | 'error';
  text: string;
}

const OUTGOING_TYPES = new Set<CashMovement['type']>(['EXPENSE', 'WITHDRAWAL']);

export function CashClosingDialog({ settings, onClose }: CashClosingDialogProps) {
  const symbol = settings.currency_symbol || '$';
  const money = (amount: number) => moneyText(amount, symbol);
  const [closingDate, setClosingDate] = useState(() => defaultClosingDate());
  const [technician, setTechnician] = useState('Técnico Master');
  const [counted, setCounted] = useState('');
  const [notes, setNotes] = useState('');
  // The figures shown are those of `loaded.date`; until it is the date shown, nothing is saved.
  const [loaded, setLoaded] = useState<LoadedDay | null>(null);
  const [history, setHistory] = useState<CashClosing[]>([]);
  const [promptRecord, setPromptRecord] = useState<CashClosing | null>(null);
  const [banner, setBanner] = useState<Banner | null>(null);
  const [saving, setSaving] = useState(false);
  const [printing, setPrinting] = useState(false);
  const [showHistory, setShowHistory] = useState(false);
  const loadRequest = useRef(0);

  const load = useCallback(async (date: string) => {
    const request = ++loadRequest.current;
    try {
      const [movements, closings] = await Promise.all([readMovementsOfDay(date), readAllCashClosings()]);
      // A later date change has started its own load: this one is no longer wanted.
      if (request !== loadRequest.current) return;
      const sorted = closingHistory(closings);
      const found = closingOfDate(sorted, date);
      setLoaded({ date, movements, existing: found });
      setHistory(sorted);
      if (found) {
        setCounted(String(found.actual_cash));
        setTechnician(found.technician_name);
        setNotes(found.notes ?? '');
      } else {
        setCounted('');
      }
    } catch (error) {
      console.error('Error loading cash movements:', error);
    }
  }, []);

  useEffect(() => {
    void load(closingDate);
  }, [closingDate, load]);

  const movements = loaded?.movements ?? [];
  const existing = loaded?.existing;
  const ready = dayLoaded(loaded, closingDate);
  const figures = closingFigures(movements, counted);
  const fields = { date: closingDate, technician, notes };
  const printOptions = { ticketWidth: settings.ticket_width || '80mm', autoCut: settings.auto_cut ?? true };

  const printWithBanner = async (closing: CashClosing) => {
    setPrinting(true);
    try {
      const result = await printClosingReceipt(closing, settings, printOptions);
      setBanner({ type: result.success ? 'success' : 'error', text: result.message });
    } catch (error) {
      console.error('Error building closing receipt:', error);
    } finally {
      setPrinting(false);
    }
  };

  const reprint = async (closing: CashClosing) => {
    try {
      await printClosingReceipt(closing, settings, printOptions);
    } catch (error) {
      console.error('Error building closing receipt:', error);
    }
  };

  const save = async (event: FormEvent) => {
    event.preventDefault();
    if (saving || !ready) return;
    if (!figures.declared) {
      setBanner({ type: 'error', text: NOTHING_DECLARED_MESSAGE });
      return;
    }
    setSaving(true);
    setBanner(null);
    const record = closingRecord(existing, fields, figures);
    try {
      await saveClosing(record);
      setLoaded((current) => (current && current.date === record.closing_date ? { ...current, existing: record } : current));
      setPromptRecord(record);
      setBanner({ type: 'success', text: CLOSING_SAVED_MESSAGE });
      await load(record.closing_date);
    } catch (error) {
      console.error('Error saving cash closing:', error);
      setBanner({ type: 'error', text: saveFailureText(error, CLOSING_SAVE_FAILED_MESSAGE) });
    } finally {
      setSaving(false);
    }
  };

  return (
    <>
    <DialogShell data-testid="cash-closing-dialog"
        cardClassName="flex max-w-4xl flex-col overflow-hidden">
        <DialogHead onClose={onClose} className="items-start gap-3 border-b border-slate-800 p-4"
          titleClassName="flex items-center gap-2 text-lg font-bold"
          title={<>
            <Calculator size={20} className="text-emerald-400" />Cierre de Caja Diario (Arqueo)
            {isHost() && <span className="rounded bg-sky-500/20 px-2 py-0.5 text-[11px] font-semibold text-sky-300">{platformWords().native}</span>}
          </>}
          subtitle="Auditoría financiera, balance de ingresos/egresos y conciliación de efectivo"
          extra={
            <button type="button" data-testid="closing-history-toggle" onClick={() => setShowHistory((shown) => !shown)}
              className="flex items-center gap-1 rounded-lg bg-slate-800 px-3 py-1.5 text-xs font-semibold hover:bg-slate-700">
              <History size={14} />{showHistory ? 'Volver a Arqueo' : 'Historial de Cierres'}
            </button>
          } />

        {banner && (
          <div role="status" data-testid="closing-message"
            className={`mx-4 mt-3 flex items-center justify-between rounded-lg px-3 py-2 text-sm ${banner.type === 'success' ? 'bg-emerald-500/15 text-emerald-200' : 'bg-red-500/15 text-red-200'}`}>
            <span>{banner.text}</span>
            <button type="button" onClick={() => setBanner(null)} className="text-xs underline">Cerrar</button>
          </div>
        )}

        {showHistory ? (
          <ClosingHistory history={history} money={money} symbol={symbol} onReprint={(closing) => void reprint(closing)} />
        ) : (
          <form onSubmit={(event) => void save(event)} className="flex min-h-0 flex-1 flex-col">
            <div className="min-h-0 flex-1 space-y-4 overflow-y-auto p-4">
              <div className="grid gap-3 sm:grid-cols-2">
                <label className="block">
                  <span className={labelClass}>Fecha del Arqueo</span>
                  <input type="date" required data-testid="closing-date-input" value={closingDate}
                    onChange={(event) => setClosingDate(event.target.value)} className={inputClass} />
                </label>
                <label className="block">
                  <span className={labelClass}>Técnico / Encargado de Caja</span>
                  <input type="text" required data-testid="technician-name-input" value={technician}
                    onChange={(event) => setTechnician(event.target.value)} className={inputClass} />
                </label>
              </div>

              <div className="grid gap-3 md:grid-cols-3">
                <div className="rounded-xl border border-emerald-700/50 bg-emerald-500/5 p-3">
                  <p className="text-xs font-semibold text-emerald-300">Total Ingresos (+)</p>
                  <p data-testid="total-incomes-display" className="text-2xl font-black">{money(figures.incomes)}</p>
                  <FigureLine label="Abonos OT:" testId="advances-display" value={money(figures.advances)} />
                  <FigureLine label="Entregas OT:" testId="deliveries-display" value={money(figures.deliveries)} />
                  <FigureLine label="Ventas POS:" testId="pos-sales-display" value={money(figures.sales)} />
                </div>
                <div className="rounded-xl border border-red-700/50 bg-red-500/5 p-3">
                  <p className="text-xs font-semibold text-red-300">Total Egresos (-)</p>
                  <p data-testid="total-expenses-display" className="text-2xl font-black">{money(figures.outgoings)}</p>
                  <FigureLine label="Caja Chica / Gastos:" testId="expenses-display" value={money(figures.expenses)} />
                  <FigureLine label="Retiros de Caja:" testId="withdrawals-display" value={money(figures.withdrawals)} />
                </div>
                <div className="rounded-xl border border-sky-700/50 bg-sky-500/5 p-3">
                  <p className="text-xs font-semibold text-sky-300">Esperado en Caja</p>
                  <p data-testid="expected-cash-display" className="text-2xl font-black">{money(figures.expected)}</p>
                  <p className="mt-1 text-[11px] text-slate-400">
                    Cálculo automático: (Ingresos {money(figures.incomes)} - Egresos {money(figures.outgoings)})
                  </p>
                </div>
              </div>

              <section className="rounded-xl border border-slate-700 bg-slate-950 p-3">
                <h3 className="mb-2 text-sm font-semibold">Declaración de Efectivo Real en Caja (Conteo Físico)</h3>
                <div className="grid gap-3 md:grid-cols-2">
                  <label className="block">
                    <span className={labelClass}>Monto de Efectivo Contado en Gaveta ({symbol}) *</span>
                    <MoneyInput placeholder="0.00" required data-testid="actual-cash-input" value={counted}
                      onChange={(text) => setCounted(text)} className={inputClass} />
                    <span className="mt-1 block text-[11px] text-slate-500">Ingresa el total exacto de billetes y monedas contados al terminar el turno.</span>
                  </label>
                  <div>
                    <p className={labelClass}>Resultado de la Conciliación:</p>
                    <Verdict figures={figures} symbol={symbol} />
                  </div>
                </div>
              </section>

              <label className="block">
                <span className={labelClass}>Notas y Observaciones del Cierre (Opcional)</span>
                <textarea rows={2} data-testid="notes-input" value={notes} onChange={(event) => setNotes(event.target.value)}
                  placeholder="Ej. Se pagó flete de pantalla de emergencia. Billetes contados con presencia de supervisor." className={inputClass} />
              </label>

              <section>
                <div className="mb-2 flex items-center justify-between text-sm">
                  <h3 className="font-semibold">Transacciones Registradas Hoy ({movements.length})</h3>
                  <span className="text-xs text-slate-400">Fecha: {closingDate}</span>
                </div>
                {movements.length === 0 ? (
                  <p className="rounded-lg border border-dashed border-slate-700 p-4 text-center text-sm text-slate-500">
                    No hay movimientos de caja registrados en esta fecha.
                  </p>
                ) : (
                  <ul data-testid="closing-movements" className="max-h-48 space-y-1 overflow-y-auto">
                    {movements.map((movement) => {
                      const outgoing = OUTGOING_TYPES.has(movement.type);
                      return (
                        <li key={movement.id} className="flex items-center gap-2 rounded-lg bg-slate-950 px-2 py-1 text-xs">
                          <span className={`rounded px-1.5 py-0.5 font-mono font-semibold ${outgoing ? 'bg-red-500/20 text-red-300' : 'bg-emerald-500/20 text-emerald-300'}`}>
                            {movement.type}
                          </span>
                          <span className="flex-1 truncate">{movement.description}</span>
                          <span className={outgoing ? 'text-red-300' : 'text-emerald-300'}>
                            {outgoing ? '-' : '+'}{money(amountOf(movement.amount))}
                          </span>
                        </li>
                      );
                    })}
                  </ul>
                )}
              </section>
            </div>

            <footer className="flex flex-wrap justify-end gap-2 border-t border-slate-800 p-4">
              <button type="button" data-testid="print-closing-btn" title="Imprime un comprobante de arqueo en la impresora térmica"
                disabled={printing} onClick={() => void printWithBanner(existing ?? previewRecord(fields, figures))}
                className="flex items-center gap-2 rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700 disabled:opacity-50">
                {printing ? <Loader2 size={16} className="animate-spin" /> : <Printer size={16} />}Imprimir Resumen de Cierre
              </button>
              <button type="button" onClick={onClose} className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700">Cerrar</button>
              <button type="submit" data-testid="save-closing-btn" disabled={saving || !ready || !figures.declared}
                className="flex items-center gap-2 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-500 disabled:opacity-50">
                {saving && <Loader2 size={16} className="animate-spin" />}
                {existing ? 'Actualizar Cierre de Caja' : 'Confirmar Cierre de Caja'}
              </button>
            </footer>
          </form>
        )}
    </DialogShell>

      {promptRecord && (
        <PrintPromptDialog
          isOpen
          title="¿Deseas imprimir este documento?"
          documentType="Resumen de Cierre y Arqueo de Caja"
          documentIdentifier={`Fecha: ${promptRecord.closing_date}`}
          details={`Total Ingresos: ${settings.currency_symbol}${promptRecord.total_incomes.toFixed(2)} • Efectivo Contado: ${settings.currency_symbol}${promptRecord.actual_cash.toFixed(2)}`}
          onConfirmPrint={() => {
            const record = promptRecord;
            setPromptRecord(null);
            void printWithBanner(record);
          }}
          onSkip={() => setPromptRecord(null)}
        />
      )}
    </>
  );
}

function FigureLine({ label, testId, value }: { label: string; testId: string; value: string }) {
  return (
    <p className="flex justify-between text-xs text-slate-400">
      <span>{label}</span><span data-testid={testId} className="text-slate-200">{value}</span>
    </p>
  );
}

function Verdict({ figures, symbol }: { figures: ReturnType<typeof closingFigures>; symbol: string }) {
  const amount = `${symbol}${Math.abs(figures.difference).toFixed(2)}`;
  switch (figures.verdict) {
    case 'waiting':
      return <p className="text-sm text-slate-500">Esperando conteo de efectivo...</p>;
    case 'balanced':
      return (
        <div data-testid="status-balanced" className="rounded-lg bg-emerald-500/15 p-2 text-emerald-200">
          <p className="flex items-center gap-1 font-bold"><CheckCircle2 size={16} />¡Caja Cuadrada Exacta!</p>
          <p className="text-xs">Diferencia: {symbol}0.00</p>
        </div>
      );
    case 'surplus':
      return (
        <div data-testid="status-surplus" className="rounded-lg bg-sky-500/15 p-2 text-sky-200">
          <p className="font-bold">Sobrante en Caja: +{amount}</p>
          <p className="text-xs">Hay más dinero del registrado</p>
        </div>
      );
    case 'shortage':
      return (
        <div data-testid="status-shortage" className="rounded-lg bg-red-500/15 p-2 text-red-200">
          <p className="flex items-center gap-1 font-bold"><AlertTriangle size={16} />Faltante en Caja: -{amount}</p>
          <p className="text-xs">Falta dinero respecto a lo esperado</p>
        </div>
      );
  }
}

function ClosingHistory({ history, money, symbol, onReprint }: {
  history: CashClosing[]; money: (amount: number) => string; symbol: string; onReprint: (closing: CashClosing) => void;
}) {
  return (
    <div className="min-h-0 flex-1 overflow-y-auto p-4">
      <h3 className="mb-3 text-sm font-semibold">Historial de Cierres de Caja Guardados ({history.length})</h3>
      {history.length === 0 ? (
        <p className="rounded-lg border border-dashed border-slate-700 p-6 text-center text-sm text-slate-500">No hay cierres de caja registrados todavía.</p>
      ) : (
        <table data-testid="closing-history-table" className="w-full text-left text-xs">
          <thead className="text-slate-400">
            <tr>{['Fecha', 'Responsable', 'Ingresos', 'Egresos', 'Esperado', 'Declarado', 'Diferencia', 'Acciones'].map((h) => <th key={h} className="p-2">{h}</th>)}</tr>
          </thead>
          <tbody>
            {history.map((closing) => (
              <tr key={closing.id} className="border-t border-slate-800">
                <td className="p-2 font-mono">{closing.closing_date}</td>
                <td className="p-2">{closing.technician_name}</td>
                <td className="p-2">{money(closing.total_incomes)}</td>
                <td className="p-2">{money(closing.total_expenses)}</td>
                <td className="p-2">{money(closing.expected_cash)}</td>
                <td className="p-2">{money(closing.actual_cash)}</td>
                <td className={`p-2 ${closing.difference === 0 ? 'text-emerald-300' : closing.difference > 0 ? 'text-sky-300' : 'text-red-300'}`}>
                  {differenceText(closing.difference, symbol)}
                </td>
                <td className="p-2">
                  <button type="button" title="Reimprimir Comprobante de Cierre Térmico" onClick={() => onReprint(closing)}
                    className="rounded bg-slate-800 p-1.5 hover:bg-slate-700"><Printer size={14} /></button>
                </td>
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </div>
  );
}
