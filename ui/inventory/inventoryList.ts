// What the inventory screen lists: low-stock rule, category chips and the visible rows.
import type { InventoryItem, PartCategory } from '../store/types';

export type CategoryFilter = PartCategory | 'ALL';

/** The category chips in their order; flex cables, housings and speakers have none. */
export const CATEGORY_CHIPS: readonly { value: CategoryFilter; label: string }[] = [
  { value: 'ALL', label: 'Todas las categorías' },
  { value: 'SCREEN', label: 'Pantallas' },
  { value: 'BATTERY', label: 'Baterías' },
  { value: 'CHARGING_PORT', label: 'Puertos de Carga' },
  { value: 'CAMERA', label: 'Cámaras' },
  { value: 'IC_CHIP', label: 'Chips Microsoldadura' },
  { value: 'ACCESSORY', label: 'Accesorios' },
  { value: 'TOOL', label: 'Herramientas' },
  { value: 'OTHER', label: 'Otros' },
];

export function isLowStock(part: Pick<InventoryItem, 'stock' | 'min_stock'>): boolean {
  return part.stock <= part.min_stock;
}

export function countLowStock(parts: readonly InventoryItem[]): number {
  return parts.reduce((count, part) => count + (isLowStock(part) ? 1 : 0), 0);
}

export interface InventoryFilter {
  search: string;
  category: CategoryFilter;
  lowStockOnly: boolean;
}

/** Whether a part matches the search text (name, SKU, barcode or one compatible model). */
export function matchesSearch(part: InventoryItem, search: string): boolean {
  const needle = search.trim().toLowerCase();
  if (needle === '') return true;
  const has = (text: unknown) => typeof text === 'string' && text.toLowerCase().includes(needle);
  return has(part.name) || has(part.sku) || has(part.barcode)
    || (Array.isArray(part.compatible_models) && part.compatible_models.some(has));
}

/** The rows the table shows, in the list's order. */
export function visibleParts(parts: readonly InventoryItem[], filter: InventoryFilter): InventoryItem[] {
  return parts.filter((part) =>
    (!filter.lowStockOnly || isLowStock(part))
    && (filter.category === 'ALL' || part.category === filter.category)
    && matchesSearch(part, filter.search));
}

/** Where a scanned code goes: both codes of the open editor, or the search field; a blank code nowhere. */
export function scanTarget(code: string, editorOpen: boolean): { field: 'editor' | 'search'; code: string } | null {
  const trimmed = code.trim();
  if (trimmed === '') return null;
  return { field: editorOpen ? 'editor' : 'search', code: trimmed };
}
