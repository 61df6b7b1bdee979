// The part editor's fields, their defaults, how typed numbers are read, and the record a save writes.
import { moneyValue } from '../shared/money';
import type { InventoryItem, PartCategory } from '../store/types';

/** The editor's category choice, in its order. */
export const EDITOR_CATEGORIES: readonly { value: PartCategory; label: string }[] = [
  { value: 'SCREEN', label: 'Pantalla' },
  { value: 'BATTERY', label: 'Batería' },
  { value: 'CHARGING_PORT', label: 'Puerto de Carga' },
  { value: 'CAMERA', label: 'Cámara' },
  { value: 'IC_CHIP', label: 'IC / Microsoldadura' },
  { value: 'FLEX_CABLE', label: 'Flex / Cable' },
  { value: 'ACCESSORY', label: 'Accesorio' },
  { value: 'TOOL', label: 'Herramienta' },
  { value: 'OTHER', label: 'Otro' },
];

export interface PartDraft {
  sku: string;
  barcode: string;
  name: string;
  category: PartCategory;
  brand: string;
  models: string;
  cost_price: number;
  sale_price: number;
  stock: number;
  min_stock: number;
  location: string;
}

/** A new part's fields: SKU from the last six digits of the clock, one in stock, alert at two. */
export function newPartDraft(nowMs: number = Date.now()): PartDraft {
  return {
    sku: `SKU-${String(nowMs).slice(-6)}`,
    barcode: '',
    name: '',
    category: 'SCREEN',
    brand: '',
    models: '',
    cost_price: 0,
    sale_price: 0,
    stock: 1,
    min_stock: 2,
    location: '',
  };
}

export function draftFromPart(part: InventoryItem): PartDraft {
  return {
    sku: part.sku,
    barcode: part.barcode ?? '',
    name: part.name,
    category: part.category,
    brand: part.brand ?? '',
    models: (part.compatible_models ?? []).join(', '),
    cost_price: part.cost_price,
    sale_price: part.sale_price,
    stock: part.stock,
    min_stock: part.min_stock,
    location: part.location ?? '',
  };
}

/** A price field, read as money ("45,50" is 45.5): a text that is no amount gives 0. */
export function readPriceField(text: string): number {
  return moneyValue(text);
}

/** The stock field, read as a whole number: not a number gives 0. */
export function readStockField(text: string): number {
  const value = parseInt(text, 10);
  return Number.isFinite(value) ? value : 0;
}

/** The minimum-stock field, read as a whole number: not a number, or 0, gives 2. */
export function readMinStockField(text: string): number {
  const value = parseInt(text, 10);
  return Number.isFinite(value) && value !== 0 ? value : 2;
}

/**
 * What the minimum-stock field shows once typed into: a typed number that reads as another (a 0
 * stands for 2) turns into that number, so the field holds what will be saved; anything else,
 * an emptied field included, stays as typed.
 */
export function minStockFieldText(typed: string): string {
  const value = readMinStockField(typed);
  return typed.trim() !== '' && Number(typed) !== value ? String(value) : typed;
}

/** The models text split at each comma, pieces trimmed, empty pieces dropped. */
export function splitModels(text: string): string[] {
  return text.split(',').map((piece) => piece.trim()).filter((piece) => piece !== '');
}

/**
 * The record a save writes: the edited part's other fields (an imported part's wholesale price)
 * are kept; a new part gets "part_" + the clock and an empty brand.
 */
export function buildPartRecord(draft: PartDraft, editing: InventoryItem | null, nowMs: number = Date.now()): InventoryItem {
  return {
    ...(editing ?? {}),
    id: editing ? editing.id : `part_${nowMs}`,
    sku: draft.sku,
    barcode: draft.barcode,
    name: draft.name,
    category: draft.category,
    brand: editing?.brand ?? '',
    compatible_models: splitModels(draft.models),
    cost_price: draft.cost_price,
    sale_price: draft.sale_price,
    stock: draft.stock,
    min_stock: draft.min_stock,
    location: draft.location,
    synced: false,
    updated_at: new Date(nowMs).toISOString(),
  };
}
