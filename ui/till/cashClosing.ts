// The daily cash closing's rules: which movements belong to a day, the day's figures, the
// reconciliation verdict and the closing record. No React, no database.
import { todayLocalDate } from '../store/ids';
import type { CashClosing, CashMovement } from '../store/types';
import { moneyValue, amountOf } from '../shared/money';

export type ClosingVerdict = 'waiting' | 'balanced' | 'surplus' | 'shortage';

export interface ClosingFigures {
  advances: number;
  deliveries: number;
  sales: number;
  incomes: number;
  expenses: number;
  withdrawals: number;
  outgoings: number;
  /** max(0, incomes - outgoings): the drawer never holds less than nothing. */
  expected: number;
  declared: boolean;
  counted: number;
  difference: number;
  verdict: ClosingVerdict;
}

/** The day a closing opens on: the workshop's local calendar day. */
export const defaultClosingDate = (now: Date = new Date()): string => todayLocalDate(now);

/**
 * The workshop's local calendar day (YYYY-MM-DD) of a stored time, so that a sale made in the
 * evening belongs to that evening's closing wherever the workshop is. A text that reads as no
 * time keeps its own first ten characters.
 */
export function localDayOf(createdAt: string): string {
  const time = new Date(createdAt);
  return Number.isNaN(time.getTime()) ? createdAt.slice(0, 10) : todayLocalDate(time);
}

/** The movements of `date`, in the order given; an empty date takes every movement with a time. */
export function movementsOfDay(movements: CashMovement[], date: string): CashMovement[] {
  return movements.filter((movement) => {
    if (typeof movement.created_at !== 'string' || movement.created_at === '') return false;
    return date === '' || localDayOf(movement.created_at) === date;
  });
}

/** Sum of the amounts of the movements of one type; an amount that is no number counts 0. */
function sumOf(movements: CashMovement[], type: CashMovement['type']): number {
  return movements.reduce((sum, movement) => (movement.type === type ? sum + amountOf(movement.amount) : sum), 0);
}

export function closingFigures(movements: CashMovement[], countedText: string): ClosingFigures {
  const advances = sumOf(movements, 'REPAIR_ADVANCE');
  const deliveries = sumOf(movements, 'REPAIR_PAYMENT');
  const sales = sumOf(movements, 'DIRECT_SALE');
  const expenses = sumOf(movements, 'EXPENSE');
  const withdrawals = sumOf(movements, 'WITHDRAWAL');
  const incomes = advances + deliveries + sales;
  const outgoings = expenses + withdrawals;
  const expected = Math.max(0, incomes - outgoings);
  const declared = countedText.trim() !== '';
  const counted = moneyValue(countedText);
  const difference = declared ? counted - expected : 0;
  const verdict: ClosingVerdict = !declared ? 'waiting' : difference === 0 ? 'balanced' : difference > 0 ? 'surplus' : 'shortage';
  return { advances, deliveries, sales, incomes, expenses, withdrawals, outgoings, expected, declared, counted, difference, verdict };
}

const timeOf = (closing: CashClosing) => {
  const time = Date.parse(closing.created_at);
  return Number.isNaN(time) ? -Infinity : time;
};

/** Every closing, newest first by its save time. */
export function closingHistory(closings: CashClosing[]): CashClosing[] {
  return [...closings].sort((a, b) => timeOf(b) - timeOf(a));
}

/** The latest saved closing of `date` in a newest-first history. */
export function closingOfDate(history: CashClosing[], date: string): CashClosing | undefined {
  return history.find((closing) => closing.closing_date === date);
}

interface ClosingFields {
  date: string;
  technician: string;
  notes: string;
}

function recordFrom(id: string, fields: ClosingFields, technician: string, figures: ClosingFigures, createdAt: string): CashClosing {
  return {
    id,
    closing_date: fields.date,
    technician_name: technician,
    total_incomes: figures.incomes,
    total_expenses: figures.outgoings,
    expected_cash: figures.expected,
    actual_cash: figures.counted,
    difference: figures.difference,
    income_breakdown: { repair_advances: figures.advances, repair_deliveries: figures.deliveries, direct_sales: figures.sales },
    expense_breakdown: { petty_cash_expenses: figures.expenses, parts_purchases: 0, withdrawals: figures.withdrawals },
    notes: fields.notes.trim(),
    created_at: createdAt,
    synced: false,
  };
}

/**
 * The record a save stores: the date's existing closing is replaced under its own id. A closing of
 * another date is never replaced: its id is not reused.
 */
export function closingRecord(existing: CashClosing | undefined, fields: ClosingFields, figures: ClosingFigures, now: Date = new Date()): CashClosing {
  const id = existing?.closing_date === fields.date ? existing.id : `close_${fields.date}_${now.getTime()}`;
  return recordFrom(id, fields, fields.technician.trim() || 'Técnico', figures, now.toISOString());
}

/** A record for printing the live figures of a date without a closing; never stored. */
export function previewRecord(fields: ClosingFields, figures: ClosingFigures, now: Date = new Date()): CashClosing {
  return recordFrom(`preview_${now.getTime()}`, fields, fields.technician, figures, now.toISOString());
}

/** The history's difference column. */
export function differenceText(difference: number, symbol: string): string {
  if (difference === 0) return '0.00 (Cuadrada)';
  return difference > 0
    ? `+${symbol}${difference.toFixed(2)} (Sobrante)`
    : `-${symbol}${Math.abs(difference).toFixed(2)} (Faltante)`;
}

/** What the dialog has read for one date: that day's movements and its saved closing, if any. */
export interface LoadedDay {
  date: string;
  movements: CashMovement[];
  existing: CashClosing | undefined;
}

/** Whether the figures shown are those of `date`: a save waits until they are. */
export function dayLoaded(loaded: LoadedDay | null, date: string): loaded is LoadedDay {
  return loaded !== null && loaded.date === date;
}

/** The text shown when a save fails: the failure's own message, else the fixed one. */
export function saveFailureText(error: unknown, fallback: string): string {
  if (error instanceof Error && error.message.trim() !== '') return error.message;
  if (typeof error === 'string' && error.trim() !== '') return error;
  return fallback;
}
