// The closing's sums, the local-day rule (run in fixed time zones), the verdict and the record.
import { afterAll, describe, expect, it } from 'vitest';
import type { CashClosing, CashMovement } from '../store/types';
import {
  closingFigures, closingHistory, closingOfDate, closingRecord, dayLoaded, defaultClosingDate, differenceText, localDayOf, movementsOfDay, previewRecord,
  saveFailureText, type LoadedDay,
} from './cashClosing';

const originalZone = process.env.TZ;
afterAll(() => { process.env.TZ = originalZone; });

/** Runs `check` with the process in time zone `zone`. */
function inZone(zone: string, check: () => void) {
  const before = process.env.TZ;
  process.env.TZ = zone;
  try { check(); } finally { process.env.TZ = before; }
}

let next = 0;
const movement = (type: CashMovement['type'], amount: unknown, created_at = '2026-12-17T15:00:00.000Z', payment_method: CashMovement['payment_method'] = 'CASH'): CashMovement =>
  ({ id: `mov_${++next}`, type, amount: amount as number, payment_method, description: type, created_at, synced: false });

describe('local calendar day', () => {
  it.each<[string, string, string, string]>([
    // zone, stored time, local day
    ['America/Caracas', '2026-12-18T00:00:00.000Z', '2026-12-17', 'a sale at 20:00 in UTC-4 belongs to that evening'],
    ['America/Caracas', '2026-12-18T03:59:59.999Z', '2026-12-17', 'the last millisecond of the local day'],
    ['America/Caracas', '2026-12-18T04:00:00.000Z', '2026-12-18', 'local midnight starts the next day'],
    ['Asia/Tokyo', '2026-12-17T15:00:00.000Z', '2026-12-18', 'east of UTC the local day is already the next one'],
    ['UTC', '2026-12-17T23:59:59.000Z', '2026-12-17', 'in UTC the local day is the UTC date'],
    ['America/Caracas', 'not a time', 'not a time', 'an unreadable time keeps its first ten characters'],
  ])('%s: %s is %s (%s)', (zone, stored, day) => {
    inZone(zone, () => expect(localDayOf(stored)).toBe(day));
  });

  it('the default closing date is the local day, not the UTC date', () => {
    inZone('America/Caracas', () => {
      expect(new Date('2026-12-18T00:00:00Z').getTimezoneOffset()).toBe(240);
      expect(defaultClosingDate(new Date('2026-12-18T01:30:00.000Z'))).toBe('2026-12-17');
    });
  });

  it('a day takes the movements of its local day; an empty date takes every movement with a time', () => {
    inZone('America/Caracas', () => {
      const evening = movement('DIRECT_SALE', 10, '2026-12-18T00:30:00.000Z');
      const morning = movement('DIRECT_SALE', 5, '2026-12-17T12:00:00.000Z');
      const nextDay = movement('EXPENSE', 2, '2026-12-18T12:00:00.000Z');
      const timeless = { ...movement('EXPENSE', 1), created_at: undefined as unknown as string };
      const all = [evening, morning, nextDay, timeless];
      expect(movementsOfDay(all, '2026-12-17')).toEqual([evening, morning]);
      expect(movementsOfDay(all, '2026-12-18')).toEqual([nextDay]);
      expect(movementsOfDay(all, '')).toEqual([evening, morning, nextDay]);
    });
  });
});

describe('closing figures', () => {
  const day = [
    movement('REPAIR_ADVANCE', 20), movement('REPAIR_PAYMENT', 30.5), movement('DIRECT_SALE', 15, undefined, 'CARD'),
    movement('DIRECT_SALE', '4.5', undefined, 'TRANSFER'), movement('EXPENSE', 7), movement('WITHDRAWAL', 3), movement('EXPENSE', 'abc'),
  ];

  it('sums every income whatever the payment method, and the outgoings', () => {
    expect(closingFigures(day, '')).toEqual({
      advances: 20, deliveries: 30.5, sales: 19.5, incomes: 70, expenses: 7, withdrawals: 3, outgoings: 10, expected: 60,
      declared: false, counted: 0, difference: 0, verdict: 'waiting',
    });
  });

  it.each<[string, CashMovement[], string, number, number, string]>([
    ['a day without movements, 0 declared', [], '0', 0, 0, 'balanced'],
    ['outgoings above incomes expect 0, not less', [movement('DIRECT_SALE', 5), movement('EXPENSE', 9)], '0', 0, 0, 'balanced'],
    ['exact count', day, '60', 60, 0, 'balanced'],
    ['more counted', day, '65.25', 60, 5.25, 'surplus'],
    ['a count with a decimal comma', day, '65,25', 60, 5.25, 'surplus'],
    ['less counted', day, ' 50 ', 60, -10, 'shortage'],
    ['an unreadable count is 0 but declared', day, 'x', 60, -60, 'shortage'],
    ['blanks only are not declared', day, '   ', 60, 0, 'waiting'],
    ['a difference below a cent is still not zero', [movement('DIRECT_SALE', 0.1), movement('DIRECT_SALE', 0.2)], '0.3', 0.1 + 0.2, 0.3 - (0.1 + 0.2), 'shortage'],
  ])('%s', (_name, movements, counted, expected, difference, verdict) => {
    const figures = closingFigures(movements, counted);
    expect(figures.expected).toBe(expected);
    expect(figures.difference).toBe(difference);
    expect(figures.verdict).toBe(verdict);
  });
});

describe('closing records and history', () => {
  const closing = (id: string, closing_date: string, created_at: string): CashClosing => ({
    ...closingRecord(undefined, { date: closing_date, technician: 'x', notes: '' }, closingFigures([], '0')), id, created_at,
  });

  it('the history is newest first and a date takes its latest closing', () => {
    const history = closingHistory([
      closing('a', '2026-12-16', '2026-12-16T22:00:00.000Z'),
      closing('b', '2026-12-17', '2026-12-17T21:00:00.000Z'),
      closing('c', '2026-12-17', '2026-12-17T23:00:00.000Z'),
    ]);
    expect(history.map((c) => c.id)).toEqual(['c', 'b', 'a']);
    expect(closingOfDate(history, '2026-12-17')?.id).toBe('c');
    expect(closingOfDate(history, '2026-12-15')).toBeUndefined();
  });

  it('a new closing gets its own id, a re-save keeps the existing one; blank technician is stored as Técnico', () => {
    const now = new Date('2026-12-17T23:10:00.000Z');
    const figures = closingFigures([movement('DIRECT_SALE', 40), movement('EXPENSE', 5)], '36');
    const fresh = closingRecord(undefined, { date: '2026-12-17', technician: '   ', notes: ' Flete pagado ' }, figures, now);
    expect(fresh).toEqual({
      id: `close_2026-12-17_${now.getTime()}`, closing_date: '2026-12-17', technician_name: 'Técnico', total_incomes: 40, total_expenses: 5,
      expected_cash: 35, actual_cash: 36, difference: 1,
      income_breakdown: { repair_advances: 0, repair_deliveries: 0, direct_sales: 40 },
      expense_breakdown: { petty_cash_expenses: 5, parts_purchases: 0, withdrawals: 0 },
      notes: 'Flete pagado', created_at: '2026-12-17T23:10:00.000Z', synced: false,
    });
    const again = closingRecord(fresh, { date: '2026-12-17', technician: ' Ana ', notes: '' }, figures, new Date('2026-12-17T23:20:00.000Z'));
    expect(again).toMatchObject({ id: fresh.id, technician_name: 'Ana', created_at: '2026-12-17T23:20:00.000Z' });

    const preview = previewRecord({ date: '', technician: '  ', notes: ' n ' }, closingFigures([], ''), now);
    expect(preview).toMatchObject({ id: `preview_${now.getTime()}`, closing_date: '', technician_name: '  ', notes: 'n', actual_cash: 0, difference: 0 });
  });

  it('a closing of another date is never replaced: a date changed before its figures arrive gets its own id', () => {
    const now = new Date('2026-12-18T09:00:00.000Z');
    const yesterday = closingRecord(undefined, { date: '2026-12-17', technician: 'Ana', notes: '' }, closingFigures([], '10'), new Date('2026-12-17T22:00:00.000Z'));
    const today = closingRecord(yesterday, { date: '2026-12-18', technician: 'Ana', notes: '' }, closingFigures([], '5'), now);
    expect(today.id).toBe(`close_2026-12-18_${now.getTime()}`);
    expect(today.id).not.toBe(yesterday.id);
  });

  it.each<[string, LoadedDay | null, string, boolean]>([
    ['nothing read yet', null, '2026-12-18', false],
    ['the previous date still shown', { date: '2026-12-17', movements: [], existing: undefined }, '2026-12-18', false],
    ['the date shown read', { date: '2026-12-18', movements: [], existing: undefined }, '2026-12-18', true],
  ])('a save may run: %s', (_name, loaded, date, ready) => {
    expect(dayLoaded(loaded, date)).toBe(ready);
  });

  it.each<[string, unknown, string]>([
    ['an error with a message', new Error('QuotaExceededError: disco lleno'), 'QuotaExceededError: disco lleno'],
    ['an error without one', new Error(''), 'Error guardando el cierre de caja localmente.'],
    ['a bare text', 'bloqueado', 'bloqueado'],
    ['nothing', undefined, 'Error guardando el cierre de caja localmente.'],
  ])('a failed save shows %s', (_name, error, text) => {
    expect(saveFailureText(error, 'Error guardando el cierre de caja localmente.')).toBe(text);
  });

  it.each<[number, string]>([
    [0, '0.00 (Cuadrada)'],
    [2.5, '+$2.50 (Sobrante)'],
    [-10, '-$10.00 (Faltante)'],
    [0.3 - (0.1 + 0.2), '-$0.00 (Faltante)'],
  ])('difference %d reads %s', (difference, text) => {
    expect(differenceText(difference, '$')).toBe(text);
  });
});
