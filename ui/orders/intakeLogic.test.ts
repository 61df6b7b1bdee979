import { describe, expect, it } from 'vitest';
import { SAMPLE_WORK_ORDER } from '../store/defaults';
import type { Customer, Device, WorkOrder } from '../store/types';
import { AMOUNT_NEGATIVE, AMOUNT_TOO_MANY_DECIMALS, moneyValue } from '../shared/money';
import { computeTotals, readWholeNumber } from './amounts';
import { ADVANCE_ABOVE_TOTAL, financeProblem, WARRANTY_DAYS_INVALID } from './financeCheck';
import { initialDraft, type WorkOrderDraft } from './workOrderDraft';
import { countOk, cycleItem, markAllOk, nextChecklistState } from './checklistItems';
import { matchCustomers, registrationField } from './customerSearch';
import { suggestDevices } from './deviceSuggestions';
import { readFreeTextDevice } from './freeTextEntry';
import { formatOrderNumber } from './orderNumber';
import { extendPattern, hitDot, toPadUnits } from './patternGeometry';
import { DEFAULT_CHECKLIST } from '../store/defaults';
import { DEVICE_CATALOG } from '../store/catalog/index';

const device = (brand: string, family: string, commercial_name: string, exact_model: string, codename?: string): Device => ({
  id: `dev_${exact_model}`, manufacturer: brand, brand, family, commercial_name, exact_model, manufacturer_model_number: exact_model,
  codename, region: 'Global', release_year: 2024, device_type: 'SMARTPHONE', source: 'x', updated_at: '2025-01-01', verified: true, specs: {},
});

const catalog: Device[] = [
  device('Samsung', 'Galaxy S', 'Galaxy S24 Ultra', 'SM-S928B', 'e3q'),
  device('Samsung', 'Galaxy S', 'Galaxy S24', 'SM-S921B'),
  device('Apple', 'iPhone', 'iPhone 15 Pro', 'A3102'),
  device('Xiaomi', 'Redmi Note', 'Redmi Note 13', '23129RAA4G'),
  device('Motorola', 'Moto G', 'Moto G84', 'XT2347-2'),
  ...Array.from({ length: 12 }, (_, i) => device('Samsung', 'Galaxy A', `Galaxy A${10 + i}`, `SM-A${100 + i}F`)),
];

describe('order numbering', () => {
  it.each([
    [0, 2026, 'OT-2026-0001'],
    [1, 2026, 'OT-2026-0002'],
    [6, 2026, 'OT-2026-0007'],
    [9998, 2026, 'OT-2026-9999'],
    [9999, 2027, 'OT-2027-10000'],
  ])('%i stored orders in %i give %s', (count, year, expected) => {
    expect(formatOrderNumber(count, year)).toBe(expected);
  });
});

describe('catalogue suggestions', () => {
  const names = (query: string) => suggestDevices(catalog, query).map((d) => d.commercial_name);
  it.each([
    ['s24 ultra', ['Galaxy S24 Ultra']],
    ['ULTRA   s24', ['Galaxy S24 Ultra']],
    ['e3q', ['Galaxy S24 Ultra']],
    ['a3102', ['iPhone 15 Pro']],
    ['redmi 13', ['Redmi Note 13']],
    ['moto xt2347', ['Moto G84']],
    ['samsung s24', ['Galaxy S24 Ultra', 'Galaxy S24']],
    ['nokia', []],
    ['   ', []],
  ])('%j', (query, expected) => {
    expect(names(query)).toEqual(expected);
  });

  it('finds the same shipped models whatever the token order, never more than 8', () => {
    const forward = suggestDevices(DEVICE_CATALOG, 's24 ultra');
    expect(forward.length).toBeGreaterThan(0);
    expect(forward.length).toBeLessThanOrEqual(8);
    expect(suggestDevices(DEVICE_CATALOG, 'ultra s24')).toEqual(forward);
    expect(suggestDevices(DEVICE_CATALOG, 'a')).toEqual(DEVICE_CATALOG.filter((d) => [d.brand, d.family, d.commercial_name, d.exact_model, d.codename ?? ''].join(' ').toLowerCase().includes('a')).slice(0, 8));
  });

  it('gives at most the first 8 matches in catalogue order', () => {
    expect(names('galaxy')).toEqual(['Galaxy S24 Ultra', 'Galaxy S24', 'Galaxy A10', 'Galaxy A11', 'Galaxy A12', 'Galaxy A13', 'Galaxy A14', 'Galaxy A15']);
  });
});

describe('free-text device entry', () => {
  it.each([
    ['samsung galaxy a54', '', { brand: 'Samsung', model: 'galaxy a54', searchText: 'samsung galaxy a54' }],
    ['  Samsung  ', '', { brand: 'Samsung', model: 'Samsung', searchText: 'Samsung' }],
    ['ONEPLUS 12', 'x', { brand: 'OnePlus', model: '12', searchText: 'ONEPLUS 12' }],
    ['lg\tvelvet', '', { brand: 'LG', model: 'velvet', searchText: 'lg\tvelvet' }],
    ['Blackview BV9900', '', { brand: 'Otro / Multimarca', model: 'Blackview BV9900', searchText: 'Blackview BV9900' }],
    ['Blackview BV9900', 'Blackview', { brand: 'Blackview', model: 'Blackview BV9900', searchText: 'Blackview BV9900' }],
    ['Applewatch 9', '', { brand: 'Otro / Multimarca', model: 'Applewatch 9', searchText: 'Applewatch 9' }],
  ])('%j with brand %j', (text, brand, expected) => {
    expect(readFreeTextDevice(text, brand)).toEqual(expected);
  });

  it('ignores a blank text', () => {
    expect(readFreeTextDevice('   ', 'Apple')).toBeNull();
  });
});

describe('amounts and totals', () => {
  it('keeps the totals of the largest amounts plain numbers', () => {
    const largest = moneyValue('999999999999,99');
    const { total_price } = computeTotals({ labor_price: largest, parts_total: largest, discount: 0, advance_payment: 0 });
    expect(`$${total_price.toFixed(2)}`).toBe('$1999999999999.98');
    expect(computeTotals({ labor_price: moneyValue('1e308'), parts_total: moneyValue('1e308'), discount: 0, advance_payment: 0 }))
      .toEqual({ total_price: 0, remaining_balance: 0 });
  });

  it.each([['', 0], ['x', 0], ['45', 45], ['12.9', 12], ['99999999999999999999999', 0]])('reads days %j as %s', (text, value) => {
    expect(readWholeNumber(text)).toBe(value);
  });

  it.each([
    [{ labor_price: 10, parts_total: 0, discount: 25, advance_payment: 0 }, { total_price: 0, remaining_balance: 0 }],
    [{ labor_price: 2, parts_total: 1, discount: 0, advance_payment: 5 }, { total_price: 3, remaining_balance: 0 }],
    [{ labor_price: 40, parts_total: 110.5, discount: 5, advance_payment: 20 }, { total_price: 145.5, remaining_balance: 125.5 }],
    [{ labor_price: -50, parts_total: 10, discount: 0, advance_payment: 0 }, { total_price: 0, remaining_balance: 0 }],
    [{ labor_price: 0.1, parts_total: 0.2, discount: 0, advance_payment: 0.1 }, { total_price: 0.3, remaining_balance: 0.2 }],
  ])('totals of %j', (amounts, totals) => {
    expect(computeTotals(amounts)).toEqual(totals);
  });

  const budget = (changes: Partial<WorkOrderDraft>) => ({ ...initialDraft(), labor_price: 10, ...changes });
  it.each<[string, Partial<WorkOrderDraft>, ReturnType<typeof financeProblem>]>([
    ['a sound budget', { advance_payment: 10, typedAmounts: { labor_price: '10,00' } }, null],
    ['a negative advance', { advance_payment: -5 }, { field: 'advance_payment', message: AMOUNT_NEGATIVE }],
    ['a negative discount', { discount: -3 }, { field: 'discount', message: AMOUNT_NEGATIVE }],
    ['negative warranty days', { warranty_days: -2 }, { field: 'warranty_days', message: WARRANTY_DAYS_INVALID }],
    ['a typed text that is no amount', { typedAmounts: { parts_total: '12,355' } }, { field: 'parts_total', message: AMOUNT_TOO_MANY_DECIMALS }],
    ['an advance above the total', { advance_payment: 10.01 }, { field: 'advance_payment', message: ADVANCE_ABOVE_TOTAL }],
  ])('%s', (_, changes, problem) => {
    expect(financeProblem(budget(changes))).toEqual(problem);
  });

  it('lets an order stored with more advance than total be edited, but not its advance raised', () => {
    const stored: WorkOrder = { ...SAMPLE_WORK_ORDER, labor_price: 3, parts_total: 0, discount: 0, total_price: 3, advance_payment: 5 };
    const draft = { ...initialDraft(stored), imei_or_serial: '356789012345678' };
    expect(financeProblem(draft, stored)).toBeNull();
    expect(financeProblem({ ...draft, advance_payment: 6 }, stored)).toMatchObject({ field: 'advance_payment' });
  });
});

describe('customer search', () => {
  const customers: Customer[] = Array.from({ length: 14 }, (_, i) => ({
    id: `cust_${i}`, name: i === 3 ? 'María López' : `Cliente ${i}`, phone: `0414-00${i}`, document_id: i === 5 ? 'V-12345' : '', created_at: '',
  }));
  it.each([
    ['', 10], ['  maría ', 1], ['0414-003', 1], ['v-123', 1], ['zzz', 0],
  ])('%j matches %i', (text, count) => {
    expect(matchCustomers(customers, text)).toHaveLength(count);
  });

  it('sends digits to the phone and other text to the name', () => {
    expect(registrationField(' 04145550000 ')).toEqual({ field: 'phone', value: '04145550000' });
    expect(registrationField('Ana 1')).toEqual({ field: 'name', value: 'Ana 1' });
  });
});

describe('intake widgets logic', () => {
  it('cycles a checklist item through five states and counts OK', () => {
    let state = nextChecklistState(undefined);
    const seen = [state];
    for (let i = 0; i < 4; i++) seen.push((state = nextChecklistState(state)));
    expect(seen).toEqual(['OK', 'DAMAGED', 'NOT_WORKING', 'NOT_APPLICABLE', 'NOT_TESTED']);

    const original = { ...DEFAULT_CHECKLIST, notes: 'rayón' };
    const changed = cycleItem(original, 'sim_tray');
    expect(original.sim_tray).toBe('NOT_TESTED');
    expect(changed.sim_tray).toBe('OK');
    const all = markAllOk(changed);
    expect(countOk(all)).toBe(20);
    expect(all.notes).toBe('rayón');
  });

  it('hits a dot only strictly inside 35 units and scales the pointer position', () => {
    expect(hitDot(50, 50)).toBe(1);
    expect(hitDot(150 + 34.9, 150)).toBe(5);
    expect(hitDot(150 + 35, 150)).toBeNull();
    expect(hitDot(100, 100)).toBeNull();
    expect(toPadUnits(208, 208, 208, 208)).toEqual({ x: 300, y: 300 });
    expect(hitDot(toPadUnits(173, 173, 208, 208).x, toPadUnits(173, 173, 208, 208).y)).toBe(9);
  });

  it('adds each dot once', () => {
    expect(extendPattern([1, 2], 3)).toEqual([1, 2, 3]);
    expect(extendPattern([1, 2, 3], 3)).toBeNull();
    expect(extendPattern([1], null)).toBeNull();
  });
});
