// Recognising an import file's columns by their header names, Spanish and English.

/** The header names of each imported field. Accented and unaccented forms are different names. */
export const IMPORT_HEADER_ALIASES = {
  name: ['nombre', 'producto', 'repuesto', 'descripcion', 'artículo', 'item', 'name', 'title'],
  sku: ['sku', 'codigo', 'código', 'referencia', 'code', 'part_number'],
  barcode: ['barcode', 'codigo_barras', 'código de barras', 'upc', 'ean'],
  category: ['categoria', 'categoría', 'tipo', 'category'],
  brand: ['marca', 'brand', 'fabricante'],
  location: ['ubicacion', 'ubicación', 'estante', 'gaveta', 'cajon', 'location'],
  models: ['modelos', 'modelos_compatibles', 'compatibilidad', 'compatible', 'models'],
  cost: ['costo', 'precio_costo', 'cost', 'cost_price', 'compra'],
  salePrice: ['precio', 'pvp', 'precio_venta', 'price', 'sale_price', 'venta'],
  wholesalePrice: ['mayor', 'precio_mayor', 'wholesale', 'precio_mayorista'],
  stock: ['stock', 'cantidad', 'existencia', 'qty', 'quantity'],
  minStock: ['stock_minimo', 'min_stock', 'minimo', 'alerta_minima'],
} as const satisfies Record<string, readonly string[]>;

export type ImportField = keyof typeof IMPORT_HEADER_ALIASES;

/** An import row: the file's header names, in column order, to the cell values. */
export type ImportRow = Record<string, unknown>;

const SEPARATORS = /[\s_-]+/g;

/** A list entry's form for comparison: blanks, "_" and "-" removed. */
const aliasForm = (name: string) => name.replace(SEPARATORS, '');

/** A file header's form for comparison: lower-cased, trimmed, blanks, "_" and "-" removed. */
const headerCache = new Map<string, string>();
export function normaliseHeader(header: string): string {
  let form = headerCache.get(header);
  if (form === undefined) {
    form = header.toLowerCase().trim().replace(SEPARATORS, '');
    if (headerCache.size > 10_000) headerCache.clear();
    headerCache.set(header, form);
  }
  return form;
}

const aliasSets = new Map<readonly string[], Set<string>>();
function aliasSet(names: readonly string[]): Set<string> {
  let set = aliasSets.get(names);
  if (!set) {
    set = new Set(names.map(aliasForm));
    aliasSets.set(names, set);
  }
  return set;
}

/** A cell as trimmed text: a missing value gives the empty text. */
export function cellText(value: unknown): string {
  return value === undefined || value === null ? '' : String(value).trim();
}

/**
 * The row's value under the first header, in column order, that is one of the names; the empty
 * text when none is. The first matching column decides even when its cell is empty.
 */
export function matchImportColumn(row: ImportRow, names: readonly string[]): string {
  const wanted = aliasSet(names);
  for (const header of Object.keys(row)) {
    if (wanted.has(normaliseHeader(header))) return cellText(row[header]);
  }
  return '';
}
