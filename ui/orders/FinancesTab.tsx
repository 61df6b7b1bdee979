// The intake form's budget tab: the four amounts, live totals and the warranty days.
import { ShieldCheck } from 'lucide-react';
import { useState } from 'react';
import { moneyText } from '../shared/money';
import { MoneyInput } from '../shared/MoneyInput';
import type { WorkOrder } from '../store/types';
import { readWholeNumber } from './amounts';
import type { FinanceProblem } from './financeCheck';
import { inputClass, labelClass, sectionTitleClass } from '../shared/formStyles';
import { amountsLocked, draftTotals, type AmountKey, type WorkOrderDraft } from './workOrderDraft';

const AMOUNT_INPUTS: { key: AmountKey; label: string }[] = [
  { key: 'labor_price', label: 'Mano de Obra' },
  { key: 'parts_total', label: 'Repuestos Estimados' },
  { key: 'discount', label: 'Descuento' },
  { key: 'advance_payment', label: 'Abono Recibido Hoy' },
];

interface FinancesTabProps {
  draft: WorkOrderDraft;
  update: (changes: Partial<WorkOrderDraft>) => void;
  /** The order being edited, if any: it decides the lock and the totals an unchanged edit keeps. */
  storedOrder?: WorkOrder | null;
  /** What the edited order's deliveries already collected. */
  collected?: number;
  currencySymbol?: string;
  /** The field a refused save points at, and why. */
  problem?: FinanceProblem | null;
}

function FieldProblem({ problem, field }: { problem?: FinanceProblem | null; field: FinanceProblem['field'] }) {
  if (problem?.field !== field) return null;
  return <p role="alert" data-testid={`finance-error-${field}`} className="mt-1 text-xs text-rose-300">{problem.message}</p>;
}

export function FinancesTab({ draft, update, storedOrder, collected = 0, currencySymbol = '$', problem = null }: FinancesTabProps) {
  const locked = amountsLocked(storedOrder);
  // What is typed stays as typed; the draft keeps its numeric reading.
  const [daysText, setDaysText] = useState(() => String(draft.warranty_days));
  const totals = draftTotals(draft, storedOrder, collected);
  const money = (amount: number) => moneyText(amount, currencySymbol);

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
            <span className={labelClass}>{`${label} (${currencySymbol})`}</span>
            <MoneyInput
              className={inputClass} disabled={locked}
              data-testid={`amount-${key}`}
              value={draft.typedAmounts[key] ?? String(draft[key])}
              onChange={(text, amount) => update({ [key]: amount ?? 0, typedAmounts: { ...draft.typedAmounts, [key]: text } })}
            />
            <FieldProblem problem={problem} field={key} />
          </label>
        ))}
      </div>
      <div className="grid grid-cols-3 gap-2 rounded-lg border border-slate-700 bg-slate-950 p-3 text-center">
        <div><p className="text-[10px] text-slate-400">TOTAL ORDEN</p><p data-testid="summary-total" className="font-mono text-lg text-slate-100">{money(totals.total_price)}</p></div>
        <div><p className="text-[10px] text-slate-400">ABONADO HOY</p><p data-testid="summary-advance" className="font-mono text-lg text-emerald-300">{money(draft.advance_payment)}</p></div>
        <div><p className="text-[10px] text-slate-400">SALDO PENDIENTE</p><p data-testid="summary-balance" className="font-mono text-lg text-rose-300">{money(totals.remaining_balance)}</p></div>
      </div>
      <label className="block sm:w-1/2">
        <span className={labelClass}>Días de Garantía</span>
        <input
          type="number" min={0} step={1} className={inputClass} data-testid="warranty-days"
          value={daysText}
          onChange={(e) => {
            setDaysText(e.target.value);
            update({ warranty_days: readWholeNumber(e.target.value) });
          }}
        />
        <FieldProblem problem={problem} field="warranty_days" />
      </label>
    </section>
  );
}
