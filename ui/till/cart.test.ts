// The counter's cart rules, the money on show and the grid's filters.
import { describe, expect, it } from 'vitest';
import type { CartLine, InventoryItem } from '../store/types';
import {
  NO_MORE_UNITS_ALERT, OUT_OF_STOCK_ALERT, addToCart, cartTotal, changeCartQuantity, changeDue, findScannedPart, removeCartLine,
  visibleParts, type CategoryFilter,
} from './cart';

const part = (id: string, changes: Partial<InventoryItem> = {}): InventoryItem => ({
  id, sku: `SKU-${id}`, name: `Parte ${id}`, category: 'ACCESSORY', compatible_models: [], cost_price: 1, sale_price: 10,
  stock: 5, min_stock: 1, synced: true, updated_at: '2026-01-01T00:00:00.000Z', ...changes,
});

const quantities = (cart: CartLine[]) => cart.map((line) => [line.part.id, line.quantity]);

describe('cart', () => {
  it('refuses a part without stock and stops clicks at the stock, while "+" does not', () => {
    expect(addToCart([], part('a', { stock: 0 }))).toEqual({ cart: [], refusal: OUT_OF_STOCK_ALERT });
    expect(addToCart([], part('a', { stock: -2 })).refusal).toBe(OUT_OF_STOCK_ALERT);

    const two = part('b', { stock: 2 });
    let cart = addToCart([], two).cart;
    cart = addToCart(cart, two).cart;
    expect(quantities(cart)).toEqual([['b', 2]]);
    expect(addToCart(cart, two)).toEqual({ cart, refusal: NO_MORE_UNITS_ALERT });
    expect(quantities(changeCartQuantity(cart, 'b', 1))).toEqual([['b', 3]]);
  });

  it('keeps one line per part in the order of first addition, holding the part as first added', () => {
    let cart = addToCart([], part('x', { sale_price: 3 })).cart;
    cart = addToCart(cart, part('y')).cart;
    cart = addToCart(cart, part('x', { sale_price: 99 })).cart;
    expect(quantities(cart)).toEqual([['x', 2], ['y', 1]]);
    expect(cart[0].part.sale_price).toBe(3);
  });

  it.each<[string, (cart: CartLine[]) => CartLine[], (string | number)[][]]>([
    ['"-" on a line of one removes it', (cart) => changeCartQuantity(cart, 'a', -1), [['b', 2]]],
    ['"-" lowers a line of two', (cart) => changeCartQuantity(cart, 'b', -1), [['a', 1], ['b', 1]]],
    ['remove drops the line', (cart) => removeCartLine(cart, 'b'), [['a', 1]]],
    ['an unknown id changes nothing', (cart) => changeCartQuantity(cart, 'zz', 1), [['a', 1], ['b', 2]]],
  ])('%s', (_name, change, expected) => {
    const cart: CartLine[] = [{ part: part('a'), quantity: 1 }, { part: part('b'), quantity: 2 }];
    expect(quantities(change(cart))).toEqual(expected);
  });

  it.each<[string, number, number]>([
    ['20', 17.5, 2.5],
    ['10', 17.5, 0],
    ['', 17.5, 0],
    ['abc', 17.5, 0],
    ['17.5', 17.5, 0],
    ['100.25', 0.25, 100],
    ['60,00', 54.5, 5.5],
    ['20,05', 17.5, 2.55],
    ['60,005', 54.5, 0],
  ])('tendered %j for a total of %d gives change %d', (tendered, total, change) => {
    expect(changeDue(tendered, total)).toBeCloseTo(change, 10);
  });

  it('totals unrounded price times quantity', () => {
    expect(cartTotal([{ part: part('a', { sale_price: 12.5 }), quantity: 3 }, { part: part('b', { sale_price: 0.1 }), quantity: 2 }]))
      .toBeCloseTo(37.7, 10);
    expect(cartTotal([])).toBe(0);
  });
});

describe('product grid and scan lookup', () => {
  const parts = [
    part('p1', { name: 'Cable USB-C', sku: 'CAB-01', category: 'ACCESSORY', barcode: '7501000000017' }),
    part('p2', { name: 'Pantalla iPhone 12', sku: 'PAN-12', category: 'SCREEN' }),
    part('p3', { name: 'Flex de carga', sku: 'FLX-9', category: 'FLEX_CABLE' }),
    part('p4', { name: 'Batería', sku: 'cab-01', category: 'BATTERY' }),
  ];
  const ids = (list: InventoryItem[]) => list.map((p) => p.id);

  it.each<[CategoryFilter, string, string[]]>([
    ['ALL', '', ['p1', 'p2', 'p3', 'p4']],
    ['SCREEN', '', ['p2']],
    ['FLEX_CABLE', '', ['p3']],
    ['ALL', '  cab ', ['p1', 'p4']],
    ['ALL', 'IPHONE', ['p2']],
    ['ALL', '00000001', ['p1']],
    ['ACCESSORY', 'pan', []],
    ['ALL', '   ', ['p1', 'p2', 'p3', 'p4']],
  ])('category %s, search %j', (category, search, expected) => {
    expect(ids(visibleParts(parts, category, search))).toEqual(expected);
  });

  it.each<[string, string | undefined]>([
    ['CAB-01', 'p1'],
    ['pan-12', 'p2'],
    ['7501000000017', 'p1'],
    ['CAB', undefined],
    ['750100000001', undefined],
  ])('scanning %j finds %s (equality ignoring case, first in key order)', (code, expected) => {
    expect(findScannedPart(parts, code)?.id).toBe(expected);
  });
});
