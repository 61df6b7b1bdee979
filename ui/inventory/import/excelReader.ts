// The one door to the spreadsheet library: loaded on demand (its code is larger than the rest of
// the interface), it opens a workbook's bytes and answers the first sheet's rows.
import { read, utils, type WorkBook } from '@e965/xlsx';
import type { ImportRow } from './importColumns';
import { isSoundZipPackage } from './zipPackage';

/** A workbook that cannot be opened; the message is Spanish. */
export class WorkbookError extends Error {
  override name = 'WorkbookError';
}

const ZIP = [0x50, 0x4b, 0x03, 0x04];
const COMPOUND_FILE = [0xd0, 0xcf, 0x11, 0xe0, 0xa1, 0xb1, 0x1a, 0xe1];

const startsWith = (bytes: Uint8Array, signature: number[]) => signature.every((byte, i) => bytes[i] === byte);

/**
 * Whether the bytes can be a workbook: an Office Open XML package (.xlsx, a ZIP), a legacy
 * compound file (.xls), an old BIFF stream, or a text form that spreadsheet programs also save
 * under .xls (HTML, XML spreadsheet, tab-separated text). Binary data of any other kind is not.
 */
function looksLikeWorkbook(bytes: Uint8Array): boolean {
  if (startsWith(bytes, ZIP) || startsWith(bytes, COMPOUND_FILE)) return true;
  if (bytes[0] === 0x09 && bytes[1] <= 0x08 && bytes[2] <= 0x10 && bytes[3] === 0x00) return true;
  // Text: no NUL byte and next to no control characters in its first 4 KiB (any 8-bit encoding).
  const head = bytes.subarray(0, 4096);
  let controls = 0;
  for (const byte of head) {
    if (byte === 0) return false;
    if (byte < 0x20 && byte !== 0x09 && byte !== 0x0a && byte !== 0x0d) controls += 1;
  }
  return controls * 100 <= head.length;
}

/**
 * Whether an old BIFF stream (Excel 2 to 4, not in a compound file) is whole: its records, each a
 * type and a length, follow one another inside the file up to an end-of-file record. The library
 * reads past the end of a cut stream for minutes before it fails, so a cut one is refused here.
 */
export function isWholeBiffStream(bytes: Uint8Array): boolean {
  const EOF_RECORD = 0x000a;
  let at = 0;
  while (at + 4 <= bytes.length) {
    const type = bytes[at] | (bytes[at + 1] << 8);
    const length = bytes[at + 2] | (bytes[at + 3] << 8);
    at += 4 + length;
    if (at > bytes.length) return false;
    if (type === EOF_RECORD) return true;
  }
  return false;
}

async function openWorkbook(bytes: Uint8Array): Promise<WorkBook> {
  if (!looksLikeWorkbook(bytes)) throw new WorkbookError('el archivo no es un libro de Excel (.xlsx, .xls).');
  const whole = startsWith(bytes, ZIP) ? await isSoundZipPackage(bytes) : bytes[0] !== 0x09 || isWholeBiffStream(bytes);
  if (!whole) throw new WorkbookError('el libro está dañado o no se puede leer.');
  try {
    return read(bytes, {
      type: 'array', dense: true, sheets: 0, cellFormula: false, cellHTML: false, cellText: false, cellStyles: false, cellDates: false,
    });
  } catch (error) {
    const message = error instanceof Error ? error.message : String(error);
    if (/password|encrypt/i.test(message)) throw new WorkbookError('el libro está protegido con contraseña.');
    throw new WorkbookError('el libro está dañado o no se puede leer.');
  }
}

const headerName = (value: unknown) => (value === undefined || value === null ? '' : String(value));

/** A header row's names with every repeat made unique by "_1", "_2"... so only the first can match. */
export function uniqueHeaders(names: readonly string[]): string[] {
  const seen = new Map<string, number>();
  const taken = new Set(names);
  return names.map((name) => {
    const count = seen.get(name);
    if (count === undefined) {
      seen.set(name, 0);
      return name;
    }
    let next = count + 1;
    while (taken.has(`${name}_${next}`)) next += 1;
    seen.set(name, next);
    taken.add(`${name}_${next}`);
    return `${name}_${next}`;
  });
}

/**
 * The first sheet's rows: the first row names the columns and every later row with at least one
 * value becomes a row keyed by them; empty cells give the empty text and number cells their
 * number (a 13-digit barcode keeps all its digits; a text cell keeps its leading zeros).
 */
export async function readWorkbookRows(bytes: Uint8Array): Promise<ImportRow[]> {
  const workbook = await openWorkbook(bytes);
  const sheet = workbook.SheetNames.length > 0 ? workbook.Sheets[workbook.SheetNames[0]] : undefined;
  if (!sheet) throw new WorkbookError('el libro no tiene hojas.');
  const table = utils.sheet_to_json<unknown[]>(sheet, { header: 1, raw: true, defval: '', blankrows: false });
  if (table.length === 0) return [];
  const width = table.reduce((widest, row) => Math.max(widest, row.length), 0);
  const first = table[0];
  const headers = uniqueHeaders(Array.from({ length: width }, (_, i) => headerName(first[i])));
  const rows: ImportRow[] = [];
  for (let r = 1; r < table.length; r++) {
    const cells = table[r];
    if (!cells.some((cell) => cell !== '' && cell !== null && cell !== undefined)) continue;
    const row: ImportRow = {};
    headers.forEach((header, i) => {
      const cell = cells[i];
      row[header] = cell === undefined || cell === null ? '' : cell;
    });
    rows.push(row);
  }
  return rows;
}
