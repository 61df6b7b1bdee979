// Re-entering a delivered order under warranty: the fault, technician notes and replacement parts
// taken from stock at no charge to the customer. Money fields stay as they are.
import { AlertTriangle, Package, ShieldAlert, Trash2 } from 'lucide-react';
import { useEffect, useState } from 'react';
import { moneyText } from '../shared/money';
import { formatLocalDate } from '../printing/receiptFormat';
import { readPartsInStock } from '../store/reads';
import type { CartLine, Customer, InventoryItem, WorkOrder } from '../store/types';
import { inputClass, labelClass } from '../shared/formStyles';
import {
  addPartLine, BLANK_WARRANTY_FAULT, NO_MORE_STOCK, processWarrantyClaim, WARRANTY_CLAIM_FAILED, warrantyFigures,
} from './warranty';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

export interface WarrantyClaimDialogProps {
  order: WorkOrder;
  customer?: Customer | null;
  onClose: () => void;
  onClaimProcessed: (order: WorkOrder) => void;
  /** The workshop's currency symbol for the parts' costs and the customer's price. */
  currencySymbol?: string;
}

export function WarrantyClaimDialog({ order, customer, onClose, onClaimProcessed, currencySymbol = '$' }: WarrantyClaimDialogProps) {
  const dollars = (value: number) => moneyText(value, currencySymbol);
  const [fault, setFault] = useState('');
  const [notes, setNotes] = useState('');
  const [parts, setParts] = useState<InventoryItem[]>([]);
  const [chosenId, setChosenId] = useState('');
  const [lines, setLines] = useState<CartLine[]>([]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [figures] = useState(() => warrantyFigures(order));

  useEffect(() => {
    let alive = true;
    readPartsInStock().then(
      (items) => { if (alive) setParts(items); },
      (readError) => console.error('Error procesando garantía:', readError),
    );
    return () => { alive = false; };
  }, []);

  const addPart = () => {
    const part = parts.find((item) => item.id === chosenId);
    if (!part) return;
    const next = addPartLine(lines, part);
    if (next) setLines(next);
    else window.alert(NO_MORE_STOCK);
    setChosenId('');
  };

  const confirm = async () => {
    if (fault.trim() === '') {
      setError(BLANK_WARRANTY_FAULT);
      return;
    }
    setBusy(true);
    setError(null);
    try {
      const changed = await processWarrantyClaim({ order, lines, fault, notes });
      onClaimProcessed(changed);
      onClose();
    } catch (claimError) {
      console.error('Error procesando garantía:', claimError);
      setError((claimError instanceof Error && claimError.message) || WARRANTY_CLAIM_FAILED);
    } finally {
      setBusy(false);
    }
  };

  return (
    <DialogShell aria-labelledby="warranty-claim-title" data-testid="warranty-claim-modal"
      cardClassName="flex max-w-3xl flex-col overflow-hidden wrap-anywhere">
      <DialogHead onClose={onClose} closeTestId="cancel-warranty-modal-btn" closeLook="large"
        className="items-start gap-3 border-b border-slate-800 px-6 py-4"
        titleId="warranty-claim-title" titleClassName="flex flex-wrap items-center gap-2 text-lg font-bold" title={<>
          <ShieldAlert className="h-5 w-5 text-orange-300" aria-hidden="true" />
          Procesar Ingreso por Garantía Técnica
          <span className="rounded bg-slate-800 px-2 py-0.5 font-mono text-xs text-sky-300">{order.order_number}</span>
        </>}
        subtitle="Reingreso de equipo dentro del periodo de cobertura sin alterar saldos consolidados" />

      <div className="flex-1 space-y-5 overflow-y-auto px-6 py-5 text-sm">
        <div className="rounded-xl border border-slate-700 bg-slate-950 p-4">
          <div className="flex flex-wrap items-center gap-2">
            <span className="font-semibold">{`${order.brand ?? ''} ${order.model ?? ''}`}</span>
            {order.exact_model && <span className="rounded bg-slate-800 px-1.5 py-0.5 font-mono text-[11px] text-slate-300">{order.exact_model}</span>}
            <span className="rounded-full bg-emerald-500/15 px-2 py-0.5 text-[11px] font-semibold text-emerald-300">
              {`Garantía Vigente (${figures.daysLeft} días restantes)`}
            </span>
          </div>
          <dl className="mt-3 grid grid-cols-2 gap-2 text-xs sm:grid-cols-4">
            <Figure label="Cliente:" value={customer?.name || 'Cliente Mostrador'} />
            <Figure label="Entregado el:" value={figures.reference === null ? '' : formatLocalDate(new Date(figures.reference).toISOString())} />
            <Figure label="Cobertura Total:" value={`${figures.coverage} días`} />
            <Figure label="Transcurridos:" value={`${figures.elapsed} días`} />
          </dl>
        </div>

        <p className="rounded-xl border border-amber-500/30 bg-amber-500/10 p-3 text-xs text-amber-100">
          <strong>Protección Contable Activa:</strong> Esta orden pasará al estado <code className="font-mono">WARRANTY_REWORK</code>. Los cobros adicionales están bloqueados para proteger los arqueos de caja anteriores. {`Los repuestos consumidos se registrarán con precio ${dollars(0)} al cliente.`}
        </p>

        <label className="block">
          <span className={labelClass}>Falla / Motivo de Reingreso por Garantía * <span className="text-rose-300">Requerido</span></span>
          <textarea data-testid="warranty-reason-input" required rows={3} className={inputClass} value={fault}
            placeholder="Ej: La pantalla táctil presenta toques fantasma en la esquina inferior izquierda tras 5 días de uso..."
            onChange={(event) => { setFault(event.target.value); setError(null); }} />
        </label>
        <label className="block">
          <span className={labelClass}>Diagnóstico Inicial de Recepción / Notas del Técnico</span>
          <textarea data-testid="warranty-notes-input" rows={2} className={inputClass} value={notes}
            placeholder="Observaciones de estado físico al reingreso (ej. sin golpes externos, sello de garantía intacto)..."
            onChange={(event) => setNotes(event.target.value)} />
        </label>

        <section className="space-y-2">
          <h3 className="flex flex-wrap items-center gap-2 text-sm font-semibold text-sky-300">
            <Package className="h-4 w-4" aria-hidden="true" />Repuestos de Reemplazo en Garantía (Opcional)
            <span className="rounded-full bg-emerald-500/15 px-2 py-0.5 text-[11px] text-emerald-300">{`Precio Cliente: ${dollars(0)}`}</span>
          </h3>
          <div className="flex gap-2">
            <select data-testid="warranty-part-select" aria-label="Repuesto de inventario" className={inputClass} value={chosenId}
              onChange={(event) => setChosenId(event.target.value)}>
              <option value="">Seleccionar repuesto de inventario local...</option>
              {parts.map((part) => (
                <option key={part.id} value={part.id}>
                  {`${part.name} (${part.sku}) — Stock: ${part.stock} | Costo taller: ${dollars(part.cost_price)}`}
                </option>
              ))}
            </select>
            <button type="button" data-testid="add-warranty-part-btn" disabled={chosenId === ''} onClick={addPart}
              className="rounded-lg bg-slate-700 px-4 text-sm font-medium hover:bg-slate-600 disabled:opacity-50">
              Agregar
            </button>
          </div>
          {lines.map(({ part, quantity }) => (
            <div key={part.id} className="flex flex-wrap items-center gap-3 rounded-lg border border-slate-700 bg-slate-950 px-3 py-2 text-xs">
              <span className="font-medium text-slate-100">{part.name}</span>
              <span className="font-mono text-slate-400">({part.sku})</span>
              <span className="font-mono">x{quantity}</span>
              <span className="ml-auto font-mono text-slate-400">{`Costo Taller: ${dollars(part.cost_price * quantity)}`}</span>
              <span className="font-mono text-emerald-300">{`Cobro: ${dollars(0)}`}</span>
              <button type="button" title="Quitar repuesto" aria-label="Quitar repuesto" className="rounded p-1 text-rose-300 hover:bg-rose-500/15"
                onClick={() => setLines((current) => current.filter((line) => line.part.id !== part.id))}>
                <Trash2 size={14} />
              </button>
            </div>
          ))}
        </section>

        {error && (
          <p data-testid="warranty-error-alert" role="alert" className="flex items-center gap-2 rounded-lg border border-rose-500/40 bg-rose-500/10 px-3 py-2 text-xs text-rose-200">
            <AlertTriangle size={14} />{error}
          </p>
        )}
      </div>

      <footer className="flex justify-end gap-2 border-t border-slate-800 px-6 py-4">
        <button type="button" onClick={onClose} className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700">Cancelar</button>
        <button type="button" data-testid="submit-warranty-claim-btn" disabled={busy} onClick={() => void confirm()}
          className="rounded-lg bg-orange-600 px-4 py-2 text-sm font-semibold text-white hover:bg-orange-500 disabled:opacity-60">
          {busy ? 'Procesando...' : 'Confirmar Ingreso por Garantía'}
        </button>
      </footer>
    </DialogShell>
  );
}

function Figure({ label, value }: { label: string; value: string }) {
  return (
    <div>
      <dt className="text-slate-500">{label}</dt>
      <dd className="font-medium text-slate-200">{value}</dd>
    </div>
  );
}
