// The checks a restore makes of a backup file, and their messages: the file's head (the format,
// the database's name and version, the table list) before anything is touched, then each table's
// rows as they are read (each a record with its own key, special values only where the row has a
// value, and no key that could reach an object's prototype).
import type Dexie from 'dexie';

export const BACKUP_FORMAT_NAME = 'dexie';
export const BACKUP_FORMAT_VERSION = 1;

export const MSG_NOT_JSON = 'El archivo no contiene un JSON válido (está dañado o incompleto).';
export const MSG_DAMAGED_TABLE_LIST = 'El respaldo está dañado: la lista de tablas no es válida.';
export const msgDamagedRows = (table: string) => `El respaldo está dañado: los registros de la tabla ${table} no son válidos.`;
export const MSG_FORBIDDEN_KEY = 'El respaldo contiene claves no permitidas (__proto__, constructor o prototype).';

export interface TableListing {
  name: string;
  schema: string;
  rowCount: number;
}

/** The file up to its list of table entries. */
export interface BackupHead {
  formatName: string;
  formatVersion: number;
  data: {
    databaseName: string;
    databaseVersion: number;
    tables: TableListing[];
    data?: unknown;
  };
}

/** A file that a restore refuses, with the message that says why. */
export class BackupRefusal extends Error {}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The checks of the file's head, in order; the first that fails throws its message. */
export function checkBackupHead(file: unknown, db: Pick<Dexie, 'name' | 'verno'>): asserts file is BackupHead {
  const head = isRecord(file) ? file : {};
  if (head.formatName !== BACKUP_FORMAT_NAME) throw new BackupRefusal('Given file is not a dexie export');
  if ((head.formatVersion as number) > BACKUP_FORMAT_VERSION) throw new BackupRefusal(`Format version ${String(head.formatVersion)} not supported`);
  const data = head.data as Record<string, unknown> | undefined;
  if (!data) throw new BackupRefusal('No data in export file');
  if (!data.databaseName) throw new BackupRefusal('Missing databaseName in export file');
  if (!data.databaseVersion) throw new BackupRefusal('Missing databaseVersion in export file');
  if (!data.tables) throw new BackupRefusal('Missing tables in export file');
  if (data.databaseName !== db.name) {
    throw new BackupRefusal(`Name differs. Current database name is ${db.name} but export is ${String(data.databaseName)}`);
  }
  if (data.databaseVersion !== db.verno) {
    throw new BackupRefusal(`Database version differs. Current database is in version ${db.verno} but export is ${String(data.databaseVersion)}`);
  }
}

/** The table list names each table with its key definition; the entries, when the file has them there, are a list. */
export function checkTableList(head: BackupHead): void {
  const { tables } = head.data;
  if (!Array.isArray(tables) || !tables.every((t) => isRecord(t) && typeof t.name === 'string' && typeof t.schema === 'string')) {
    throw new BackupRefusal(MSG_DAMAGED_TABLE_LIST);
  }
  if (head.data.data !== undefined && !Array.isArray(head.data.data)) throw new BackupRefusal(MSG_DAMAGED_TABLE_LIST);
}

const FORBIDDEN_KEYS = new Set(['__proto__', 'constructor', 'prototype']);

/** Whether a value holds, at any depth, a key that could reach an object's prototype. */
export function holdsForbiddenKey(value: unknown): boolean {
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

/** A table entry with rows carries them with their own keys, and the table list names its table. */
export function checkEntry(entry: { tableName: string; inbound?: unknown }, head: BackupHead): void {
  if (entry.inbound !== true || !head.data.tables.some((t) => t.name === entry.tableName)) throw new BackupRefusal(msgDamagedRows(entry.tableName));
}

/** Every row a record with its own key, sound special values and no forbidden keys. */
export function checkRows(table: string, rows: unknown[]): void {
  for (const row of rows) {
    if (!isRecord(row) || !isValidKey(row.id)) throw new BackupRefusal(msgDamagedRows(table));
    const problem = typesProblem(row);
    if (problem === 'forbidden') throw new BackupRefusal(MSG_FORBIDDEN_KEY);
    if (problem === 'damaged') throw new BackupRefusal(msgDamagedRows(table));
  }
  if (holdsForbiddenKey(rows)) throw new BackupRefusal(MSG_FORBIDDEN_KEY);
}
