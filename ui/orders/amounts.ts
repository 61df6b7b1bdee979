// Reading the intake form's warranty days, and the order totals.
import { toCents } from '../shared/money';

/**
 * Largest day count the form takes as typed. Beyond it a number no longer holds every whole unit.
 */
const LARGEST_READING = Number.MAX_SAFE_INTEGER;

/** Whole-number reading of the warranty days input: 0 when empty, unreadable or beyond the largest reading. */
export function readWholeNumber(text: string): number {
  const value = Number.parseInt(text, 10);
  return Number.isFinite(value) && Math.abs(value) <= LARGEST_READING ? value : 0;
}

export interface OrderAmounts {
  labor_price: number;
  parts_total: number;
  discount: number;
  advance_payment: number;
}

export interface OrderTotals {
  total_price: number;
  remaining_balance: number;
}

/** The order's total and balance, in whole cents as they are shown. */
export function computeTotals(amounts: OrderAmounts): OrderTotals {
  const total_price = Math.max(0, toCents(amounts.labor_price + amounts.parts_total - amounts.discount));
  return { total_price, remaining_balance: Math.max(0, toCents(total_price - amounts.advance_payment)) };
}

