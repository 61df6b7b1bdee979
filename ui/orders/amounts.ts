// Reading the intake form's amount and day inputs, and the order totals.

/**
 * Largest amount or day count the form takes as typed. Beyond it a number no longer holds every
 * whole unit, and sums of such amounts run into exponent notation ("$2e+23") or Infinity.
 */
const LARGEST_READING = Number.MAX_SAFE_INTEGER;

/** Decimal reading of an amount input: 0 when empty, unreadable, not finite or beyond the largest reading. */
export function readAmount(text: string): number {
  const value = Number.parseFloat(text);
  return Number.isFinite(value) && Math.abs(value) <= LARGEST_READING ? value : 0;
}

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

export function computeTotals(amounts: OrderAmounts): OrderTotals {
  const total_price = Math.max(0, amounts.labor_price + amounts.parts_total - amounts.discount);
  return { total_price, remaining_balance: Math.max(0, total_price - amounts.advance_payment) };
}

/** An amount input is valid from 0 up, in steps of 0.5. */
export function isValidAmount(value: number): boolean {
  return value >= 0 && Number.isInteger(value * 2);
}
