// Amounts of money: reading them as staff type them ("45,50" and "45.50" are the same 45.5), and
// showing them as the screens do (the symbol, then the amount with two decimals).

/** Largest amount taken as typed: sums of a few such amounts still hold every cent. */
export const LARGEST_AMOUNT = 999_999_999_999.99;

export const AMOUNT_UNREADABLE = 'Escribe un importe válido, por ejemplo 45,50';
export const AMOUNT_TOO_MANY_DECIMALS = 'El importe admite como máximo dos decimales';
export const AMOUNT_NEGATIVE = 'El importe no puede ser negativo';
export const AMOUNT_TOO_LARGE = 'El importe es demasiado grande';

export type MoneyReading = { value: number; error: null } | { value: null; error: string };

// Digits with at most one decimal comma or point; nothing groups the thousands.
const MONEY_TEXT = /^([+-]?)(\d*)(?:[.,](\d*))?$/;

/**
 * The amount a money field holds: blank is 0; otherwise digits with one decimal comma or point and
 * up to two decimals, from 0 up. Anything else is an error message to show beside the field.
 */
export function readMoney(text: string): MoneyReading {
  const trimmed = text.trim();
  if (trimmed === '') return { value: 0, error: null };
  const parts = MONEY_TEXT.exec(trimmed);
  if (!parts || (parts[2] === '' && !parts[3])) return { value: null, error: AMOUNT_UNREADABLE };
  const [, sign, whole, decimals = ''] = parts;
  if (decimals.length > 2) return { value: null, error: AMOUNT_TOO_MANY_DECIMALS };
  const value = Number(`${whole || '0'}.${decimals || '0'}`);
  if (sign === '-' && value !== 0) return { value: null, error: AMOUNT_NEGATIVE };
  if (value > LARGEST_AMOUNT) return { value: null, error: AMOUNT_TOO_LARGE };
  return { value, error: null };
}

/** The amount of a money field, 0 while its text is not a valid amount. */
export function moneyValue(text: string): number {
  return readMoney(text).value ?? 0;
}

/** What a money field shows as it is typed: a leading 0 gives way to the next digit ("035" is "35"). */
export function tidyMoneyText(text: string): string {
  return text.replace(/^(\s*[+-]?)0+(?=\d)/, '$1');
}


/** An amount rounded to whole cents: sums of decimal amounts leave crumbs such as 1e-14. */
export function toCents(amount: number): number {
  return Math.round(amount * 100) / 100;
}

/** `symbol` as given, then the amount with two decimals ("$-3.50" below zero). */
export function moneyText(amount: number, symbol: string): string {
  return `${symbol}${(Number.isFinite(amount) ? amount : 0).toFixed(2)}`;
}

/** A stored amount read as a number; anything that is no finite number counts 0. */
export function amountOf(value: unknown): number {
  const number = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(number) ? number : 0;
}
