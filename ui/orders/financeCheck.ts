// The check a save makes of the budget tab's fields, whatever tab is on show.
import { AMOUNT_NEGATIVE, AMOUNT_UNREADABLE, readMoney } from '../shared/money';
import type { WorkOrder } from '../store/types';
import { computeTotals } from './amounts';
import { AMOUNT_KEYS, amountsLocked, amountsUnchanged, draftAmounts, type AmountKey, type WorkOrderDraft } from './workOrderDraft';

export const ADVANCE_ABOVE_TOTAL = 'El abono no puede ser mayor que el total de la orden';
export const WARRANTY_DAYS_INVALID = 'Los días de garantía deben ser un número entero desde 0';

export interface FinanceProblem {
  field: AmountKey | 'warranty_days';
  message: string;
}

/** The save is refused, having written nothing, for the field and reason it carries. */
export class FinanceError extends Error {
  constructor(readonly problem: FinanceProblem) {
    super(problem.message);
  }
}

/** The first budget field a save may not store, with its reason; null when all can be stored. */
export function financeProblem(draft: WorkOrderDraft, stored?: WorkOrder | null): FinanceProblem | null {
  if (!Number.isInteger(draft.warranty_days) || draft.warranty_days < 0) return { field: 'warranty_days', message: WARRANTY_DAYS_INVALID };
  // A locked order keeps its stored amounts, whatever the draft holds.
  if (amountsLocked(stored)) return null;
  for (const field of AMOUNT_KEYS) {
    const typed = draft.typedAmounts[field];
    const error = typed === undefined ? null : readMoney(typed).error;
    if (error) return { field, message: error };
    const value = draft[field];
    if (!Number.isFinite(value)) return { field, message: AMOUNT_UNREADABLE };
    if (value < 0) return { field, message: AMOUNT_NEGATIVE };
  }
  const amounts = draftAmounts(draft, stored);
  // An older order stored with more advance than total can still be edited in its other fields.
  if (!amountsUnchanged(amounts, stored) && amounts.advance_payment > computeTotals(amounts).total_price) return { field: 'advance_payment', message: ADVANCE_ABOVE_TOTAL };
  return null;
}
