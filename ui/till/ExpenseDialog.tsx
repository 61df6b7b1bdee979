// The petty-cash expense form of the counter.
import { Loader2 } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { inputClass, labelClass } from '../shared/formStyles';
import { MoneyInput } from '../shared/MoneyInput';
import type { CashMovement } from '../store/types';
import { EXPENSE_FAILED_MESSAGE, EXPENSE_INVALID_MESSAGE, recordExpense } from './checkOutSale';
import { moneyText } from '../shared/money';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

interface ExpenseDialogProps {
  currencySymbol: string;
  amount: string;
  concept: string;
  onChange: (fields: { amount?: string; concept?: string }) => void;
  onClose: () => void;
  onRecorded: (movement: CashMovement) => void;
}

export function ExpenseDialog({ currencySymbol, amount, concept, onChange, onClose, onRecorded }: ExpenseDialogProps) {
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    setSaving(true);
    setError(null);
    try {
      const movement = await recordExpense(amount, concept);
      if (movement) {
        onRecorded(movement);
        window.alert(`Gasto de ${moneyText(movement.amount, currencySymbol)} registrado correctamente en caja.`);
      } else {
        setError(EXPENSE_INVALID_MESSAGE);
      }
    } catch (failure) {
      console.error('Error recording expense:', failure);
      setError(EXPENSE_FAILED_MESSAGE);
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell data-testid="pos-expense-modal" onSubmit={(event) => void submit(event)}
      cardClassName="max-w-md space-y-4 overflow-y-auto p-5">
      <DialogHead title="Registrar Salida de Caja Chica / Gasto" titleClassName="text-base font-bold" onClose={onClose}
        className="items-start" />
      <label className="block">
        <span className={labelClass}>Monto del Gasto ({currencySymbol}) *</span>
        <MoneyInput placeholder="0.00" required value={amount} data-testid="pos-expense-amount"
          onChange={(text) => onChange({ amount: text })} className={inputClass} />
      </label>
      <label className="block">
        <span className={labelClass}>Concepto / Motivo *</span>
        <input type="text" placeholder="Ej. Compra de alcohol isopropílico, almuerzo, flete repuestos..." required value={concept}
          data-testid="pos-expense-concept" onChange={(event) => onChange({ concept: event.target.value })} className={inputClass} />
      </label>
      {error && <p role="alert" className="text-sm text-red-300">{error}</p>}
      <div className="flex justify-end gap-2">
        <button type="button" onClick={onClose} className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700">Cancelar</button>
        <button type="submit" disabled={saving}
          className="flex items-center gap-2 rounded-lg bg-red-600 px-4 py-2 text-sm font-semibold text-white hover:bg-red-500 disabled:opacity-50">
          {saving && <Loader2 size={16} className="animate-spin" />}Confirmar Salida
        </button>
      </div>
    </DialogShell>
  );
}
