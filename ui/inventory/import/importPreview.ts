// Turning the rows read from an import file into preview rows, and valid preview rows into parts.
import type { InventoryItem } from '../../store/types';
import { IMPORT_HEADER_ALIASES as ALIASES, matchImportColumn, type ImportRow } from './importColumns';
import { readImportDecimal, readImportWhole } from './importNumbers';
import { classifyPartCategory } from '../partCategory';

export const MSG_NO_DATA_ROWS = 'El archivo no contiene filas de datos para importar.';
export const MSG_MISSING_NAME = 'Falta el nombre o descripción del repuesto';

/** One data row of the file as the preview shows it: the part it would store, and its verdict. */
export type ImportPreviewRow = Omit<InventoryItem, 'synced' | 'updated_at'> & {
  /** Position among the data rows, from 1. */
  index: number;
  isValid: boolean;
  validationError?: string;
};

export type ImportPreviewResult = { rows: ImportPreviewRow[] } | { error: string };

const nonNegative = (value: number | null) => (value !== null && value >= 0 ? value : null);

/** The models text split at every ",", ";" and "|", pieces trimmed, empty pieces dropped. */
export function splitImportModels(text: string): string[] {
  return text.split(/[,;|]/).map((piece) => piece.trim()).filter((piece) => piece !== '');
}

/** One data row (position from 0) as a preview row; `nowMs` is read for each row. */
export function previewRow(row: ImportRow, position: number, nowMs: number = Date.now()): ImportPreviewRow {
  const column = (names: readonly string[]) => matchImportColumn(row, names);
  const index = position + 1;
  const name = column(ALIASES.name);
  const preview: ImportPreviewRow = {
    index,
    id: `part_imp_${nowMs}_${position}`,
    name,
    sku: column(ALIASES.sku) || `SKU-IMP-${String(index).padStart(4, '0')}`,
    category: classifyPartCategory(column(ALIASES.category)),
    compatible_models: splitImportModels(column(ALIASES.models)),
    cost_price: nonNegative(readImportDecimal(column(ALIASES.cost))) ?? 0,
    sale_price: nonNegative(readImportDecimal(column(ALIASES.salePrice))) ?? 0,
    stock: nonNegative(readImportWhole(column(ALIASES.stock))) ?? 0,
    min_stock: nonNegative(readImportWhole(column(ALIASES.minStock))) ?? 2,
    isValid: name !== '',
  };
  const barcode = column(ALIASES.barcode);
  if (barcode !== '') preview.barcode = barcode;
  const brand = column(ALIASES.brand);
  if (brand !== '') preview.brand = brand;
  const wholesale = nonNegative(readImportDecimal(column(ALIASES.wholesalePrice)));
  if (wholesale !== null) preview.wholesale_price = wholesale;
  const location = column(ALIASES.location);
  if (location !== '') preview.location = location;
  if (!preview.isValid) preview.validationError = MSG_MISSING_NAME;
  return preview;
}

/** The preview of the rows read, or the no-data message when there are none. */
export function buildImportPreview(rows: readonly ImportRow[], clock: () => number = Date.now): ImportPreviewResult {
  if (rows.length === 0) return { error: MSG_NO_DATA_ROWS };
  return { rows: rows.map((row, position) => previewRow(row, position, clock())) };
}

/** The part stored for a valid preview row; absent fields stay absent. */
export function importedPart(row: ImportPreviewRow, importTime: string): InventoryItem {
  const { index: _index, isValid: _isValid, validationError: _error, ...fields } = row;
  return { ...fields, synced: false, updated_at: importTime };
}
