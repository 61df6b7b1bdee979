// Reading one chosen import file into preview rows: its kind from the name, then CSV or workbook.
import type { ImportRow } from './importColumns';
import { buildImportPreview, type ImportPreviewRow } from './importPreview';

export const MSG_WRONG_KIND = 'Formato de archivo no válido. Suba un archivo CSV o Excel (.xlsx, .xls).';
export const CSV_ERROR_PREFIX = 'Error leyendo archivo CSV: ';
export const EXCEL_ERROR_PREFIX = 'Error procesando archivo Excel: ';
export const MSG_EXCEL_UNREADABLE = 'No se pudo leer el archivo Excel seleccionado.';

export type ImportFileKind = 'csv' | 'excel';

/** The kind a file name announces (case does not matter), or null for any other file. */
export function importFileKind(name: string): ImportFileKind | null {
  const lower = name.toLowerCase();
  if (lower.endsWith('.csv')) return 'csv';
  if (lower.endsWith('.xlsx') || lower.endsWith('.xls')) return 'excel';
  return null;
}

export type ImportPhase = 'read' | 'parse' | 'preview';
export type ImportProgress = (phase: ImportPhase, fraction: number) => void;

export type ImportReadResult =
  /** Another kind of file: no file is chosen and the preview is emptied. */
  | { status: 'wrong-kind'; message: string }
  /** The file or its contents could not be read: the preview keeps what it had. */
  | { status: 'failed'; message: string }
  /** Read, but no data rows: the preview is emptied. */
  | { status: 'empty'; message: string }
  | { status: 'preview'; rows: ImportPreviewRow[] };

/** Something with a name whose bytes can be read: a File, or a stand-in in tests. */
export interface ImportSource {
  name: string;
  arrayBuffer(): Promise<ArrayBuffer>;
}

async function fileBytes(file: ImportSource): Promise<Uint8Array | null> {
  try {
    return new Uint8Array(await file.arrayBuffer());
  } catch {
    return null;
  }
}

function previewOf(rows: ImportRow[], progress?: ImportProgress): ImportReadResult {
  progress?.('preview', 0);
  const preview = buildImportPreview(rows);
  progress?.('preview', 1);
  return 'error' in preview ? { status: 'empty', message: preview.error } : { status: 'preview', rows: preview.rows };
}

/** Checks the file's kind, reads it and builds the preview; never rejects. */
export async function readImportFile(file: ImportSource, progress?: ImportProgress): Promise<ImportReadResult> {
  const kind = importFileKind(file.name);
  if (!kind) return { status: 'wrong-kind', message: MSG_WRONG_KIND };
  progress?.('read', 0);
  const bytes = await fileBytes(file);
  progress?.('read', 1);

  if (kind === 'csv') {
    if (!bytes) return { status: 'failed', message: `${CSV_ERROR_PREFIX}no se pudo leer el archivo.` };
    try {
      const { decodeCsvBytes, parseCsvRows } = await import('./csvReader');
      return previewOf(parseCsvRows(decodeCsvBytes(bytes), (fraction) => progress?.('parse', fraction)), progress);
    } catch {
      return { status: 'failed', message: `${CSV_ERROR_PREFIX}el texto del archivo no se pudo procesar.` };
    }
  }

  if (!bytes) return { status: 'failed', message: MSG_EXCEL_UNREADABLE };
  let rows: ImportRow[];
  try {
    const { readWorkbookRows } = await import('./excelReader');
    progress?.('parse', 0);
    rows = await readWorkbookRows(bytes);
    progress?.('parse', 1);
  } catch (error) {
    return { status: 'failed', message: EXCEL_ERROR_PREFIX + workbookMessage(error) };
  }
  return previewOf(rows, progress);
}

function workbookMessage(error: unknown): string {
  if (error instanceof Error && error.name === 'WorkbookError') return error.message;
  return 'el libro está dañado o no se puede leer.';
}
