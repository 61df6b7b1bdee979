// Amounts as the counter's screens show them: the symbol, then the amount with two decimals.

/** `symbol` as given, then the amount with two decimals ("$-3.50" below zero). */
export function moneyText(amount: number, symbol: string): string {
  return `${symbol}${(Number.isFinite(amount) ? amount : 0).toFixed(2)}`;
}

/** A stored amount read as a number; anything that is no finite number counts 0. */
export function amountOf(value: unknown): number {
  const number = typeof value === 'number' ? value : Number(value);
  return Number.isFinite(number) ? number : 0;
}
