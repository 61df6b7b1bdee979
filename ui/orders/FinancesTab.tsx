// The intake form's budget tab: the four amounts, live totals and the warranty days.
import { ShieldCheck } from 'lucide-react';
import { useState } from 'react';
import type { WorkOrder } from '../store/types';
import { readAmount, readWholeNumber } from './amounts';
import { inputClass, labelClass, sectionTitleClass } from './formStyles';
import { amountsLocked, draftTotals, type WorkOrderDraft } from './workOrderDraft';

type AmountKey = 'labor_price' | 'parts_total' | 'discount' | 'advance_payment';

const AMOUNT_INPUTS: { key: AmountKey; label: string }[] = [
  { key: 'labor_price', label: 'Mano de Obra ($)' },
  { key: 'parts_total', label: 'Repuestos Estimados ($)' },
  { key: 'discount', label: 'Descuento ($)' },
  { key: 'advance_payment', label: 'Abono Recibido Hoy ($)' },
];

interface FinancesTabProps {
  draft: WorkOrderDraft;
  update: (changes: Partial<WorkOrderDraft>) => void;
  /** The order being edited, if any: it decides the lock and the totals an unchanged edit keeps. */
  storedOrder?: WorkOrder | null;
}

const dollars = (amount: number) => `$${amount.toFixed(2)}`;

export function FinancesTab({ draft, update, storedOrder }: FinancesTabProps) {
  const locked = amountsLocked(storedOrder);
  // What is typed stays as typed; the draft keeps its numeric reading.
  const [texts, setTexts] = useState<Record<AmountKey | 'warranty_days', string>>(() => ({
    labor_price: String(draft.labor_price),
    parts_total: String(draft.parts_total),
    discount: String(draft.discount),
    advance_payment: String(draft.advance_payment),
    warranty_days: String(draft.warranty_days),
  }));
  const totals = draftTotals(draft, storedOrder);

  return (
    <section className="space-y-4">
      <h3 className={sectionTitleClass}>Presupuesto & Valores Económicos</h3>
      {locked && (
        <div className="flex items-start gap-2 rounded-lg border border-amber-500/40 bg-amber-500/10 p-3 text-xs text-amber-200">
          <ShieldCheck size={16} className="mt-0.5 shrink-0" />
          <p><strong>Protección Contable Activa:</strong>{' Esta orden está en reingreso por garantía. Los valores económicos están bloqueados para no alterar ingresos ni arqueos consolidados.'}</p>
        </div>
      )}
      <div className="grid gap-3 sm:grid-cols-2">
        {AMOUNT_INPUTS.map(({ key, label }) => (
          <label key={key}>
            <span className={labelClass}>{label}</span>
            <input
              type="number" min={0} step={0.5} inputMode="decimal" className={inputClass} disabled={locked}
              data-testid={`amount-${key}`}
              value={texts[key]}
              onChange={(e) => {
                setTexts((t) => ({ ...t, [key]: e.target.value }));
                update({ [key]: readAmount(e.target.value) });
              }}
            />
          </label>
        ))}
      </div>
      <div className="grid grid-cols-3 gap-2 rounded-lg border border-slate-700 bg-slate-950 p-3 text-center">
        <div><p className="text-[10px] text-slate-400">TOTAL ORDEN</p><p data-testid="summary-total" className="font-mono text-lg text-slate-100">{dollars(totals.total_price)}</p></div>
        <div><p className="text-[10px] text-slate-400">ABONADO HOY</p><p data-testid="summary-advance" className="font-mono text-lg text-emerald-300">{dollars(draft.advance_payment)}</p></div>
        <div><p className="text-[10px] text-slate-400">SALDO PENDIENTE</p><p data-testid="summary-balance" className="font-mono text-lg text-rose-300">{dollars(totals.remaining_balance)}</p></div>
      </div>
      <label className="block sm:w-1/2">
        <span className={labelClass}>Días de Garantía</span>
        <input
          type="number" min={0} step={1} className={inputClass} data-testid="warranty-days"
          value={texts.warranty_days}
          onChange={(e) => {
            setTexts((t) => ({ ...t, warranty_days: e.target.value }));
            update({ warranty_days: readWholeNumber(e.target.value) });
          }}
        />
      </label>
    </section>
  );
}
