// Reading import files: column names, category words, numbers, encodings, workbooks, the preview,
// the template read back, and storing an import in one transaction.
import { readFileSync } from 'node:fs';
import { utils, write } from '@e965/xlsx';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OfflineDB } from '../../store/db';
import { SyncManager } from '../../store/sync';
import type { PartCategory } from '../../store/types';
import { matchImportColumn, IMPORT_HEADER_ALIASES as ALIASES } from './importColumns';
import { MSG_WRONG_KIND, readImportFile, type ImportReadResult } from './importFile';
import { readImportDecimal, readImportWhole } from './importNumbers';
import { buildImportPreview, MSG_NO_DATA_ROWS, splitImportModels, type ImportPreviewRow } from './importPreview';
import { IMPORT_TEMPLATE_CSV } from './importTemplate';
import { classifyPartCategory } from '../partCategory';
import { storeImportedParts } from './storeImport';

const fixture = (name: string) => new Uint8Array(readFileSync(new URL(`../../../tests/fixtures/inventory/${name}`, import.meta.url)));
const source = (name: string, bytes: Uint8Array | string) => ({
  name,
  arrayBuffer: async () => {
    const data = typeof bytes === 'string' ? new TextEncoder().encode(bytes) : bytes;
    return data.buffer.slice(data.byteOffset, data.byteOffset + data.byteLength) as ArrayBuffer;
  },
});
const read = (name: string, bytes: Uint8Array | string) => readImportFile(source(name, bytes));
const rowsOf = (result: ImportReadResult): ImportPreviewRow[] => {
  if (result.status !== 'preview') throw new Error(`${result.status}: ${result.message}`);
  return result.rows;
};
const workbook = (rows: unknown[][], bookType: 'xlsx' | 'xls') => {
  const book = utils.book_new();
  utils.book_append_sheet(book, utils.aoa_to_sheet(rows), 'Hoja1');
  return new Uint8Array(write(book, { type: 'array', bookType }));
};

describe('classifyPartCategory', () => {
  it.each<[string, PartCategory]>([
    ['', 'OTHER'],
    ['   ', 'OTHER'],
    ['Pantalla OLED', 'SCREEN'],
    ['BATTERY', 'BATTERY'],
    ['Batería', 'BATTERY'],
    ['cargador rápido', 'CHARGING_PORT'],
    ['cable USB-C', 'FLEX_CABLE'],
    ['silicona', 'IC_CHIP'],
    ['ACCESSORY', 'OTHER'],
    ['accesorio', 'ACCESSORY'],
    ['Funda', 'ACCESSORY'],
    ['Cámara trasera', 'CAMERA'],
    ['chasis', 'HOUSING'],
    ['Micrófono', 'SPEAKER_MIC'],
    ['Flux', 'TOOL'],
    ['CHARGING_PORT', 'CHARGING_PORT'],
    ['vidrio templado', 'ACCESSORY'],
  ])('%j is %s', (text, category) => {
    expect(classifyPartCategory(text)).toBe(category);
  });
});

describe('matchImportColumn', () => {
  it.each<[string, Record<string, unknown>, readonly string[], string]>([
    ['capitals and blanks around', { ' NOMBRE ': ' Pantalla ' }, ALIASES.name, 'Pantalla'],
    ['Precio Venta', { 'Precio Venta': '10' }, ALIASES.salePrice, '10'],
    ['precio-venta', { 'precio-venta': '11' }, ALIASES.salePrice, '11'],
    ['PRECIO_VENTA', { PRECIO_VENTA: '12' }, ALIASES.salePrice, '12'],
    ['an accent not in the list', { Descripción: 'x' }, ALIASES.name, ''],
    ['an accent missing from a listed name', { 'Codigo de barras': '750' }, ALIASES.barcode, ''],
    ['the listed accented name', { 'Código de Barras': '750' }, ALIASES.barcode, '750'],
    ['first matching column even when empty', { codigo: '', sku: 'S-1' }, ALIASES.sku, ''],
    ['a number cell as text', { stock: 7 }, ALIASES.stock, '7'],
    ['a missing value', { marca: null }, ALIASES.brand, ''],
    ['no such column', { foo: 'x' }, ALIASES.brand, ''],
    ['a renamed repeat never matches', { sku_1: 'x' }, ALIASES.sku, ''],
  ])('%s', (_name, row, names, value) => {
    expect(matchImportColumn(row, names)).toBe(value);
  });
});

describe('reading numbers', () => {
  it.each<[string, number | null]>([
    ['12.5', 12.5],
    ['12,50', 12.5],
    ['1.234,50', 1234.5],
    ['-1.234,5', -1234.5],
    ['1,234.50', 1234.5],
    ['12,50 €', 12.5],
    ['45.00', 45],
    ['1.234', 1234],
    ['12,500', 12500],
    ['1,250', 1250],
    ['1.200', 1200],
    ['-12,500', -12500],
    ['12,500 €', 12500],
    ['0.500', 0.5],
    ['1.2345', 1.2345],
    ['12,5000', 12.5],
    ['1234.567', 1234.567],
    ['1.200.300', 1.2],
    ['1,200,300', 1.2],
    ['1.234e2', 123.4],
    ['1e3', 1000],
    ['2.5e', 2.5],
    ['.5', 0.5],
    ['-5', -5],
    ['$12', null],
    ['abc', null],
    ['', null],
    ['1e999', null],
  ])('decimal %j reads %s', (text, value) => {
    expect(readImportDecimal(text)).toBe(value);
  });
  it.each<[string, number | null]>([
    ['5.7', 5], ['5,7', 5], ['-3', -3], ['+4 uds', 4], ['x', null], ['', null],
    ['1.200', 1200], ['1,200', 1200], ['1.200 uds', 1200], ['1.2345', 1], ['0.500', 0], ['1.200.300', 1],
  ])('whole %j reads %s', (text, value) => {
    expect(readImportWhole(text)).toBe(value);
  });
});

describe('the preview', () => {
  it('fills defaults, reads the columns and marks rows without a name', () => {
    const rows = [
      { codigo: 'A1', sku: 'S-1', nombre: 'Pantalla', costo: '-5', precio: '12,50', mayor: '', stock: '5.7', minimo: '0', modelos: 'A12; A13 | A14,,', categoria: 'lcd' },
      ...Array.from({ length: 5 }, () => ({ codigo: 'X', nombre: 'Otra' })),
      { codigo: '', sku: 'S-7', nombre: '', stock: '', minimo: '', mayor: '8' },
    ];
    const clock = vi.fn().mockReturnValueOnce(1000).mockReturnValue(2000);
    const preview = buildImportPreview(rows, clock);
    if ('error' in preview) throw new Error(preview.error);
    const [first, , , , , , seventh] = preview.rows;
    expect(first).toEqual({
      index: 1, id: 'part_imp_1000_0', name: 'Pantalla', sku: 'A1', category: 'SCREEN', compatible_models: ['A12', 'A13', 'A14'],
      cost_price: 0, sale_price: 12.5, stock: 5, min_stock: 0, isValid: true,
    });
    expect(seventh).toEqual({
      index: 7, id: 'part_imp_2000_6', name: '', sku: 'SKU-IMP-0007', category: 'OTHER', compatible_models: [],
      cost_price: 0, sale_price: 0, wholesale_price: 8, stock: 0, min_stock: 2, isValid: false,
      validationError: 'Falta el nombre o descripción del repuesto',
    });
    expect(clock).toHaveBeenCalledTimes(7);
  });

  it('reports a file without data rows', () => {
    expect(buildImportPreview([])).toEqual({ error: MSG_NO_DATA_ROWS });
  });

  it('splits models at ",", ";" and "|"', () => {
    expect(splitImportModels('Galaxy A12;iPhone 11|Redmi 9,,')).toEqual(['Galaxy A12', 'iPhone 11', 'Redmi 9']);
  });
});

describe('reading files', () => {
  it('the template read back gives its three parts', async () => {
    const rows = rowsOf(await read('plantilla_inventario_quintavelloro.csv', IMPORT_TEMPLATE_CSV));
    expect(rows.map((r) => [r.isValid, r.category, r.sku, r.cost_price, r.sale_price, r.barcode])).toEqual([
      [true, 'SCREEN', 'SCR-IPH13-ORIG', 45, 85, '7501234567890'],
      [true, 'BATTERY', 'BAT-SAM-A54', 12.5, 25, '7509876543210'],
      [true, 'CHARGING_PORT', 'FLX-RED-N12', 4, 12, undefined],
    ]);
    expect(rows[2]).toMatchObject({ location: 'Cajón Carga #2', brand: 'Xiaomi', compatible_models: ['Redmi Note 12 4G', '23021RAAEG'], stock: 8, min_stock: 2 });
    expect(IMPORT_TEMPLATE_CSV.endsWith('"Cajón Carga #2"')).toBe(true);
    expect(IMPORT_TEMPLATE_CSV.split('\n')[0]).toBe('nombre,sku,barcode,categoria,marca,modelos_compatibles,costo,precio_venta,stock,stock_minimo,ubicacion');
  });

  it.each<[string, string, Uint8Array]>([
    ['UTF-8 with a byte-order mark', 'utf8-bom', new Uint8Array([0xef, 0xbb, 0xbf, ...new TextEncoder().encode('nombre;stock\nBatería;3')])],
    ['Windows-1252', 'cp1252', new Uint8Array([...new TextEncoder().encode('nombre;stock\nBater'), 0xed, ...new TextEncoder().encode('a;3')])],
    ['UTF-16 (Unicode text)', 'utf16', new Uint8Array([0xff, 0xfe, ...[...'nombre\tstock\nBatería\t3'].flatMap((c) => [c.charCodeAt(0), 0])])],
  ])('a CSV in %s keeps its accents', async (_name, file, bytes) => {
    expect(rowsOf(await read(`${file}.csv`, bytes)).map((r) => [r.name, r.stock])).toEqual([['Batería', 3]]);
  });

  it.each([',', ';', '\t', '|', '\x1e', '\x1f'])('detects the separator %j', async (separator) => {
    const text = [['nombre', 'precio_venta', 'stock'], ['Pantalla', '"9.5"', '4'], ['Flex', '3', '1']].map((r) => r.join(separator)).join('\r\n');
    expect(rowsOf(await read('x.csv', text)).map((r) => [r.name, r.sale_price, r.stock])).toEqual([['Pantalla', 9.5, 4], ['Flex', 3, 1]]);
  });

  it('reads quotes, repeated headers, extra and missing fields, and separator-only lines', async () => {
    const text = 'nombre,sku,sku,stock\n"Pantalla ""Pro"", 6.1",S1,S2,3,extra\n\n,,,\nFlex,S3\n';
    const rows = rowsOf(await read('x.CSV', text));
    expect(rows.map((r) => [r.name, r.sku, r.stock, r.isValid])).toEqual([
      ['Pantalla "Pro", 6.1', 'S1', 3, true],
      ['', 'SKU-IMP-0002', 0, false],
      ['Flex', 'S3', 0, true],
    ]);
  });

  it.each<[string, string | Uint8Array, ImportReadResult['status'], string]>([
    ['a header line only', 'nombre,sku\n', 'empty', MSG_NO_DATA_ROWS],
    ['an empty CSV', '', 'empty', MSG_NO_DATA_ROWS],
    ['an empty workbook file', new Uint8Array(0), 'empty', MSG_NO_DATA_ROWS],
  ])('%s', async (_name, bytes, status, message) => {
    const name = typeof bytes === 'string' ? 'x.csv' : 'x.xlsx';
    expect(await read(name, bytes)).toEqual({ status, message });
  });

  it.each(['inventario.ods', 'inventario.txt', 'inventario', 'csv', 'inventario.xlsx.pdf'])('refuses %j by its name', async (name) => {
    expect(await read(name, 'nombre\nx')).toEqual({ status: 'wrong-kind', message: MSG_WRONG_KIND });
  });

  it.each<[string, Uint8Array, string]>([
    ['a truncated workbook', workbook([['nombre'], ['x']], 'xlsx').slice(0, 300), 'Error procesando archivo Excel: el libro está dañado o no se puede leer.'],
    ['binary junk', Uint8Array.from({ length: 2000 }, (_, i) => (i * 7919) % 256), 'Error procesando archivo Excel: el archivo no es un libro de Excel (.xlsx, .xls).'],
  ])('%s gives a Spanish message', async (_name, bytes, message) => {
    expect(await read('x.xlsx', bytes)).toEqual({ status: 'failed', message });
  });

  it('file bytes that cannot be read', async () => {
    const broken = (name: string) => ({ name, arrayBuffer: () => Promise.reject(new Error('NotReadableError')) });
    expect(await readImportFile(broken('a.xls'))).toEqual({ status: 'failed', message: 'No se pudo leer el archivo Excel seleccionado.' });
    expect(await readImportFile(broken('a.csv'))).toEqual({ status: 'failed', message: 'Error leyendo archivo CSV: no se pudo leer el archivo.' });
  });

  it.each(['xlsx', 'xls'] as const)('a .%s from the library: numbers, long barcodes and text with leading zeros', async (bookType) => {
    const bytes = workbook([['Nombre', 'Barcode', 'SKU', 'Costo', 'Stock'], ['Pantalla', 7501000000017, '00123', 12.5, 3], [], ['Flex', '', '', '', '']], bookType);
    expect(rowsOf(await read(`x.${bookType.toUpperCase()}`, bytes)).map((r) => [r.name, r.barcode, r.sku, r.cost_price, r.stock])).toEqual([
      ['Pantalla', '7501000000017', '00123', 12.5, 3],
      ['Flex', undefined, 'SKU-IMP-0002', 0, 0],
    ]);
  });

  it.each(['repuestos.xlsx', 'repuestos.xls'])('%s written by a spreadsheet program', async (name) => {
    const rows = rowsOf(await read(name, fixture(name)));
    expect(rows.map((r) => [r.name, r.sku, r.barcode, r.category, r.cost_price, r.sale_price, r.stock, r.min_stock, r.isValid])).toEqual([
      ['Pantalla OLED iPhone 13', '00123', '7501000000017', 'SCREEN', 45, 85.5, 5, 2, true],
      ['Batería Galaxy A54', '00456', '7509876543210', 'BATTERY', 12.5, 25, 10, 3, true],
      ['', 'SKU-IMP-0003', undefined, 'OTHER', 0, 0, 1, 2, false],
    ]);
  });
});

describe('storing an import', () => {
  let db: OfflineDB;
  let counter = 0;
  // The exchange an import starts stays unanswered, so the queue can be read as the import left it.
  const fetchImpl = vi.fn(() => new Promise<Response>(() => {}));
  const manager = () => new SyncManager({ db, initialOnline: false, apiBase: 'http://127.0.0.1:1/api', fetchImpl: fetchImpl as typeof fetch });
  beforeEach(() => {
    db = new OfflineDB(`import-${++counter}`);
    fetchImpl.mockClear();
  });
  afterEach(() => db.close());

  it('stores the valid rows and one CREATE each with one shared time, then starts an exchange even offline', async () => {
    const preview = buildImportPreview([
      ...Array.from({ length: 5 }, (_, i) => ({ nombre: `Parte ${i}`, mayor: i === 0 ? '30' : '' })),
      { nombre: '' }, { nombre: ' ' },
    ]);
    if ('error' in preview) throw new Error(preview.error);
    expect(await storeImportedParts(preview.rows, manager())).toBe(5);
    const parts = await db.inventory.toArray();
    expect(parts).toHaveLength(5);
    expect(parts[0]).toMatchObject({ name: 'Parte 0', wholesale_price: 30, synced: false });
    expect(parts[0]).not.toHaveProperty('index');
    expect(parts[0]).not.toHaveProperty('isValid');
    expect(parts[1]).not.toHaveProperty('wholesale_price');
    const queue = await db.sync_queue.toArray();
    expect(queue.map((e) => [e.entity, e.action, e.record_id])).toEqual(parts.map((p) => ['inventory', 'CREATE', p.id]));
    expect(new Set(queue.map((e) => e.client_timestamp))).toEqual(new Set([parts[0].updated_at]));
    expect(queue[0].data).toEqual(parts[0]);
    expect(fetchImpl).toHaveBeenCalledTimes(1);
  });

  it('a failed queue write leaves no part stored', async () => {
    vi.spyOn(db.sync_queue, 'bulkAdd').mockRejectedValueOnce(new Error('QuotaExceededError'));
    const preview = buildImportPreview([{ nombre: 'A' }, { nombre: 'B' }]);
    if ('error' in preview) throw new Error(preview.error);
    await expect(storeImportedParts(preview.rows, manager())).rejects.toThrow('QuotaExceededError');
    expect(await db.inventory.count()).toBe(0);
    expect(await db.sync_queue.count()).toBe(0);
  });
});
