// The counter's cart and product grid: pure rules, no React, no database.
import { moneyValue, toCents } from '../shared/money';
import type { CartLine, InventoryItem, PartCategory, PaymentMethod } from '../store/types';

export const OUT_OF_STOCK_ALERT = 'Sin existencias en stock';
export const NO_MORE_UNITS_ALERT = 'No hay más unidades en stock disponibles';

export type CategoryFilter = 'ALL' | PartCategory;

export const CATEGORY_CHIPS: ReadonlyArray<[CategoryFilter, string]> = [
  ['ALL', 'Todos'],
  ['ACCESSORY', 'Accesorios'],
  ['SCREEN', 'Pantallas'],
  ['BATTERY', 'Baterías'],
  ['CHARGING_PORT', 'Puertos de Carga'],
  ['IC_CHIP', 'Microsoldadura IC'],
  ['TOOL', 'Herramientas'],
];

export const PAYMENT_METHODS: ReadonlyArray<[PaymentMethod, string]> = [
  ['CASH', 'Efectivo'],
  ['CARD', 'Tarjeta'],
  ['TRANSFER', 'Transferencia'],
];

export type AddOutcome = { cart: CartLine[]; refusal: null } | { cart: CartLine[]; refusal: string };

/** One more unit of `part`, tested against the part's `stock` as given. */
export function addToCart(cart: CartLine[], part: InventoryItem): AddOutcome {
  if (part.stock <= 0) return { cart, refusal: OUT_OF_STOCK_ALERT };
  const line = cart.find((l) => l.part.id === part.id);
  if (!line) return { cart: [...cart, { part, quantity: 1 }], refusal: null };
  if (line.quantity >= part.stock) return { cart, refusal: NO_MORE_UNITS_ALERT };
  return { cart: cart.map((l) => (l === line ? { ...l, quantity: l.quantity + 1 } : l)), refusal: null };
}

/** The line's "+" (+1) and "-" (-1): no stock check; a quantity of 0 removes the line. */
export function changeCartQuantity(cart: CartLine[], partId: string, change: 1 | -1): CartLine[] {
  return cart.flatMap((line) => {
    if (line.part.id !== partId) return [line];
    const quantity = line.quantity + change;
    return quantity > 0 ? [{ ...line, quantity }] : [];
  });
}

export function removeCartLine(cart: CartLine[], partId: string): CartLine[] {
  return cart.filter((line) => line.part.id !== partId);
}

export function cartTotal(cart: CartLine[]): number {
  return cart.reduce((sum, line) => sum + line.part.sale_price * line.quantity, 0);
}

/** Change for a cash payment; a tendered text that is no amount counts 0. */
export function changeDue(tenderedText: string, total: number): number {
  return Math.max(0, toCents(moneyValue(tenderedText) - total));
}

/** The grid's parts: the list's order, the category chip, then the search over name, SKU and barcode. */
export function visibleParts(parts: InventoryItem[], category: CategoryFilter, search: string): InventoryItem[] {
  const needle = search.trim().toLowerCase();
  return parts.filter((part) => {
    if (category !== 'ALL' && part.category !== category) return false;
    if (needle === '') return true;
    return String(part.name ?? '').toLowerCase().includes(needle)
      || String(part.sku ?? '').toLowerCase().includes(needle)
      || (part.barcode ? String(part.barcode).toLowerCase().includes(needle) : false);
  });
}

/** The first part, in list order, whose SKU or barcode equals the scanned code ignoring case. */
export function findScannedPart(parts: InventoryItem[], code: string): InventoryItem | undefined {
  const wanted = code.toLowerCase();
  return parts.find((part) => String(part.sku ?? '').toLowerCase() === wanted
    || (part.barcode ? String(part.barcode).toLowerCase() === wanted : false));
}

export const isLowStock = (part: InventoryItem) => part.stock <= part.min_stock;
