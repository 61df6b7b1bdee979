import { describe, expect, it } from 'vitest';
import {
  AMOUNT_NEGATIVE, AMOUNT_TOO_LARGE, AMOUNT_TOO_MANY_DECIMALS, AMOUNT_UNREADABLE, moneyValue, readMoney, tidyMoneyText,
} from './money';

describe('reading a money field', () => {
  it.each([
    ['', 0], ['  ', 0], ['45,50', 45.5], ['45.50', 45.5], [' 12,35 ', 12.35], ['12.35', 12.35], ['60,00', 60], ['7', 7],
    ['0,5', 0.5], [',5', 0.5], ['.75', 0.75], ['45,', 45], ['035', 35], ['+3', 3], ['-0', 0], ['999999999999,99', 999999999999.99],
  ])('%j is %s', (text, value) => {
    expect(readMoney(text)).toEqual({ value, error: null });
  });

  it.each([
    ['abc', AMOUNT_UNREADABLE], ['7abc', AMOUNT_UNREADABLE], [',', AMOUNT_UNREADABLE], ['-', AMOUNT_UNREADABLE],
    ['1.234,50', AMOUNT_UNREADABLE], ['1,234.50', AMOUNT_UNREADABLE], ['1e3', AMOUNT_UNREADABLE], ['4 5', AMOUNT_UNREADABLE],
    ['12,355', AMOUNT_TOO_MANY_DECIMALS], ['0.001', AMOUNT_TOO_MANY_DECIMALS],
    ['-5', AMOUNT_NEGATIVE], ['-0,01', AMOUNT_NEGATIVE], ['1000000000000', AMOUNT_TOO_LARGE],
  ])('%j is refused: %s', (text, error) => {
    expect(readMoney(text)).toEqual({ value: null, error });
    expect(moneyValue(text)).toBe(0);
  });

  it.each([['035', '35'], ['00', '0'], ['0', '0'], ['0,5', '0,5'], ['-012', '-12'], ['100', '100'], ['', '']])(
    'shows %j typed as %j', (typed, shown) => {
      expect(tidyMoneyText(typed)).toBe(shown);
    });
});
