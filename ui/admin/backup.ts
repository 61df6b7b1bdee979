// Backup and restore of the whole local database as one JSON file in the export format of
// dexie-export-import. The export reads every table in one read-only transaction. The restore
// reads the whole file, checks its head and then its body before anything is touched, and
// replaces every table in one read-write transaction: a restore that fails at any point leaves
// the database exactly as it was.
import type Dexie from 'dexie';
import { exportDB, importInto } from 'dexie-export-import';
import { offlineDb } from '../store/db';
import { syncManager, type SyncManager } from '../store/sync';

export const BACKUP_FORMAT_NAME = 'dexie';
export const BACKUP_FORMAT_VERSION = 1;
export const BACKUP_MEDIA_TYPE = 'text/json';
/** Rows written per step of a restore; progress is reported between steps. */
export const RESTORE_STEP_ROWS = 2000;

export const MSG_NOT_JSON = 'El archivo no contiene un JSON válido (está dañado o incompleto).';
export const MSG_DAMAGED_TABLE_LIST = 'El respaldo está dañado: la lista de tablas no es válida.';
export const msgDamagedRows = (table: string) => `El respaldo está dañado: los registros de la tabla ${table} no son válidos.`;
export const MSG_FORBIDDEN_KEY = 'El respaldo contiene claves no permitidas (__proto__, constructor o prototype).';
export const MSG_ROWS_NOT_WRITTEN = 'El respaldo está dañado: sus registros no se pudieron escribir. La base de datos no se modificó.';

/** The facility's own refusals of a table, shown as they are. */
const TABLE_REFUSAL = /^(Table .* does not exist|Primary key differs for table .*)$/s;

export interface RecordCounts {
  orders: number;
  customers: number;
  inventory: number;
  movements: number;
  closings: number;
}

export interface RestoreProgress {
  completedRows: number;
  totalRows: number;
}

/** "quintavelloro_backup_" + today's UTC date + ".json". */
export function backupFileName(now: Date = new Date()): string {
  return `quintavelloro_backup_${now.toISOString().slice(0, 10)}.json`;
}

export async function readRecordCounts(db: Dexie = offlineDb): Promise<RecordCounts> {
  const [orders, customers, inventory, movements, closings] = await Promise.all(
    ['work_orders', 'customers', 'inventory', 'cash_movements', 'cash_closings'].map((name) => db.table(name).count()),
  );
  return { orders, customers, inventory, movements, closings };
}

/** The whole database as the backup file (indented JSON, media type "text/json"). */
export async function exportBackup(db: Dexie = offlineDb): Promise<Blob> {
  const blob = await exportDB(db, { prettyJson: true });
  return blob.type === BACKUP_MEDIA_TYPE ? blob : new Blob([blob], { type: BACKUP_MEDIA_TYPE });
}

// ---- Restore ------------------------------------------------------------------------------------

/** The facility's own reader of a file, which a restore feeds with the file already read. */
type ImportStream = Exclude<Parameters<typeof importInto>[1], Blob>;

interface TableEntry {
  tableName: string;
  inbound: boolean;
  rows: unknown[];
}

interface BackupBody {
  formatName: string;
  formatVersion: number;
  data: {
    databaseName: string;
    databaseVersion: number;
    tables: { name: string; schema: string; rowCount: number }[];
    data: TableEntry[];
  };
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The checks of the file's head, in order; the first that fails throws its message. */
export function checkBackupHead(file: unknown, db: Pick<Dexie, 'name' | 'verno'>): void {
  const head = isRecord(file) ? file : {};
  if (head.formatName !== BACKUP_FORMAT_NAME) throw new Error('Given file is not a dexie export');
  if ((head.formatVersion as number) > BACKUP_FORMAT_VERSION) throw new Error(`Format version ${String(head.formatVersion)} not supported`);
  const data = head.data as Record<string, unknown> | undefined;
  if (!data) throw new Error('No data in export file');
  if (!data.databaseName) throw new Error('Missing databaseName in export file');
  if (!data.databaseVersion) throw new Error('Missing databaseVersion in export file');
  if (!data.tables) throw new Error('Missing tables in export file');
  if (data.databaseName !== db.name) {
    throw new Error(`Name differs. Current database name is ${db.name} but export is ${String(data.databaseName)}`);
  }
  if (data.databaseVersion !== db.verno) {
    throw new Error(`Database version differs. Current database is in version ${db.verno} but export is ${String(data.databaseVersion)}`);
  }
}

const FORBIDDEN_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

/** Whether a value holds, at any depth, a key that could reach an object's prototype. */
function holdsForbiddenKey(value: unknown): boolean {
  const pending: unknown[] = [value];
  while (pending.length > 0) {
    const item = pending.pop();
    if (typeof item !== 'object' || item === null) continue;
    for (const key of Object.keys(item)) {
      if (FORBIDDEN_KEYS.has(key)) return true;
      pending.push((item as Record<string, unknown>)[key]);
    }
  }
  return false;
}

/** The steps of a `$types` path: names joined by ".", with "~1" for "." and "~0" for "~" inside a name. */
function pathSteps(path: string): string[] {
  return path === '' ? [] : path.split('.').map((step) => step.replace(/~1/g, '.').replace(/~0/g, '~'));
}

/** Whether a path leads to a value of the row as written (the facility ignores a path that leads nowhere). */
function pathResolves(row: Record<string, unknown>, steps: string[]): boolean {
  let at: unknown = row;
  for (const step of steps) {
    if (typeof at !== 'object' || at === null || !Object.prototype.hasOwnProperty.call(at, step)) return false;
    at = (at as Record<string, unknown>)[step];
  }
  return true;
}

/** A row's `$types`, when present, maps paths that name no forbidden step and lead to a value, to type names. */
function typesProblem(row: Record<string, unknown>): 'forbidden' | 'damaged' | null {
  const types = row.$types;
  if (types === undefined) return null;
  if (!isRecord(types)) return 'damaged';
  for (const [path, name] of Object.entries(types)) {
    const steps = pathSteps(path);
    if (steps.some((step) => FORBIDDEN_KEYS.has(step))) return 'forbidden';
    if (typeof name !== 'string' || !pathResolves(row, steps)) return 'damaged';
  }
  return null;
}

function isValidKey(key: unknown): boolean {
  return (typeof key === 'string' && key !== '') || (typeof key === 'number' && Number.isFinite(key));
}

/** The checks of the file's body: tables listed, and every row a record with its own key and no forbidden keys. */
export function checkBackupBody(file: BackupBody): void {
  const { tables, data } = file.data;
  if (!Array.isArray(tables) || !tables.every((t) => isRecord(t) && typeof t.name === 'string' && typeof t.schema === 'string')) {
    throw new Error(MSG_DAMAGED_TABLE_LIST);
  }
  if (data !== undefined && !Array.isArray(data)) throw new Error(MSG_DAMAGED_TABLE_LIST);
  for (const entry of data ?? []) {
    if (!isRecord(entry) || typeof entry.tableName !== 'string') throw new Error(MSG_DAMAGED_TABLE_LIST);
    const name = entry.tableName;
    if (!Array.isArray(entry.rows)) throw new Error(msgDamagedRows(name));
    if (entry.rows.length === 0) continue;
    if (entry.inbound !== true || !tables.some((t) => t.name === name)) throw new Error(msgDamagedRows(name));
    for (const row of entry.rows) {
      if (!isRecord(row) || !isValidKey(row.id)) throw new Error(msgDamagedRows(name));
      const problem = typesProblem(row);
      if (problem === 'forbidden') throw new Error(MSG_FORBIDDEN_KEY);
      if (problem === 'damaged') throw new Error(msgDamagedRows(name));
    }
  }
  if (holdsForbiddenKey(file)) throw new Error(MSG_FORBIDDEN_KEY);
}

/** Reads the chosen file as JSON; any JSON layout is accepted. */
export async function readBackupFile(file: Blob): Promise<unknown> {
  const text = await file.text();
  try {
    return JSON.parse(text);
  } catch {
    throw new Error(MSG_NOT_JSON);
  }
}

/** The entries of the body cut into steps of at most `size` rows each, in file order. */
function inSteps(entries: TableEntry[], size: number): TableEntry[] {
  return entries.flatMap((entry) => {
    if (entry.rows.length <= size) return [entry];
    const steps: TableEntry[] = [];
    for (let at = 0; at < entry.rows.length; at += size) steps.push({ ...entry, rows: entry.rows.slice(at, at + size) });
    return steps;
  });
}

/**
 * Replaces the database's contents with a backup file's, or throws and leaves them as they were.
 * No exchange with the local service runs meanwhile: one already waiting for its reply ends
 * first, so its deletes and merges never land in the restored database.
 */
export function restoreBackup(
  file: Blob,
  onProgress?: (progress: RestoreProgress) => void,
  db: Dexie = offlineDb,
  exchanges: Pick<SyncManager, 'holdExchanges'> = syncManager,
): Promise<void> {
  return exchanges.holdExchanges(() => replaceContents(file, onProgress, db));
}

/**
 * Every check of the file runs before the database is touched; the replacement itself (empty all
 * tables, write every row back with its special values revived) is one read-write transaction.
 */
async function replaceContents(file: Blob, onProgress: ((progress: RestoreProgress) => void) | undefined, db: Dexie): Promise<void> {
  const parsed = await readBackupFile(file);
  checkBackupHead(parsed, db);
  const body = parsed as BackupBody;
  checkBackupBody(body);

  const entries = body.data.data ?? [];
  const totalRows = entries.reduce((sum, entry) => sum + entry.rows.length, 0);
  const prepared: BackupBody = { ...body, data: { ...body.data, data: inSteps(entries, RESTORE_STEP_ROWS) } };
  // The whole file is read already: hand the facility a stream that has nothing more to pull.
  const stream: ImportStream = {
    result: prepared as ImportStream['result'],
    done: () => true,
    eof: () => true,
    pullAsync: async () => prepared as ImportStream['result'],
    pullSync: () => prepared as ImportStream['result'],
  };

  onProgress?.({ completedRows: 0, totalRows });
  try {
    await db.transaction('rw', db.tables, async () => {
      for (const table of db.tables) await table.clear();
      await importInto(db, stream, {
        noTransaction: true,
        overwriteValues: true,
        progressCallback: ({ completedRows }) => {
          onProgress?.({ completedRows, totalRows });
          return true;
        },
      });
    });
  } catch (error) {
    // A row the database would not take (an unknown special type, a value it cannot store, a
    // structure too deep): the transaction was undone; say so plainly.
    if (error instanceof Error && TABLE_REFUSAL.test(error.message)) throw error;
    throw new Error(MSG_ROWS_NOT_WRITTEN, { cause: error });
  }
  onProgress?.({ completedRows: totalRows, totalRows });
}
