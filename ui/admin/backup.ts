// Backup and restore of the whole local database as one JSON file in the export format of
// dexie-export-import. The export reads every table in one read-only transaction. The restore
// reads the file in steps, checks its head before anything is touched and each step of rows
// before it is written, and replaces every table in one read-write transaction: a restore that
// fails at any point leaves the database exactly as it was.
import Dexie from 'dexie';
import { exportDB, importInto } from 'dexie-export-import';
import { BackupRefusal, checkBackupHead, checkEntry, checkRows, checkTableList, type BackupHead } from './backupChecks';
import { BackupReader, NEED_MORE, type BackupPiece, type EntryHead } from './backupReader';
import { offlineDb } from '../store/db';
import { syncManager, type SyncManager } from '../store/sync';

export { BACKUP_FORMAT_NAME, BACKUP_FORMAT_VERSION, MSG_NOT_JSON } from './backupChecks';
export const BACKUP_MEDIA_TYPE = 'text/json';
/** Rows written per step of a restore; progress is reported between steps. */
export const RESTORE_STEP_ROWS = 2000;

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

/** The facility's own reader of a file, which a restore feeds with one step of rows at a time. */
type ImportStream = Exclude<Parameters<typeof importInto>[1], Blob>;

/** One step of rows as a whole file of one table entry, for the facility to revive and write. */
function stepFile(head: BackupHead, tableName: string, rows: unknown[]): ImportStream {
  const file = { ...head, data: { ...head.data, data: [{ tableName, inbound: true, rows }] } } as ImportStream['result'];
  return { result: file, done: () => true, eof: () => true, pullAsync: async () => file, pullSync: () => file };
}

function listedRows(head: BackupHead): number {
  return head.data.tables.reduce((sum, table) => sum + (Number.isFinite(table.rowCount) && table.rowCount > 0 ? table.rowCount : 0), 0);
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
 * The file is read in steps, never whole. Its head is checked before the database is touched; the
 * replacement (empty all tables, then each step of rows checked and written back with its special
 * values revived) is one read-write transaction, kept open while the next step is read, so a file
 * refused or cut short part way leaves every table as it was.
 */
async function replaceContents(file: Blob, onProgress: ((progress: RestoreProgress) => void) | undefined, db: Dexie): Promise<void> {
  const reader = new BackupReader(file);
  const first = await nextPiece(reader, (read) => read);
  const head = first.kind === 'head' ? first.head : undefined;
  checkBackupHead(head, db);
  checkTableList(head);

  const totalRows = listedRows(head);
  let completedRows = 0;
  onProgress?.({ completedRows, totalRows });
  try {
    await db.transaction('rw', db.tables, async () => {
      for (const table of db.tables) await table.clear();
      let entry: EntryHead | null = null;
      for (let piece = await nextPiece(reader, Dexie.waitFor); piece.kind !== 'end'; piece = await nextPiece(reader, Dexie.waitFor)) {
        if (piece.kind !== 'rows') continue;
        if (piece.entry !== entry) checkEntry(piece.entry, head);
        entry = piece.entry;
        checkRows(entry.tableName, piece.rows);
        const count = piece.rows.length;
        // The facility empties the list it was handed as it writes it.
        await importInto(db, stepFile(head, entry.tableName, piece.rows), { noTransaction: true, overwriteValues: true });
        completedRows += count;
        onProgress?.({ completedRows: Math.min(completedRows, totalRows), totalRows });
      }
    });
  } catch (error) {
    // A row the database would not take (an unknown special type, a value it cannot store, a
    // structure too deep): the transaction was undone; say so plainly.
    if (error instanceof BackupRefusal || (error instanceof Error && TABLE_REFUSAL.test(error.message))) throw error;
    throw new Error(MSG_ROWS_NOT_WRITTEN, { cause: error });
  }
  onProgress?.({ completedRows: totalRows, totalRows });
}

/** Steps through the file to its next piece, reading more of it as needed; `wait` waits for each read. */
async function nextPiece(reader: BackupReader, wait: <T>(read: Promise<T>) => Promise<T>): Promise<BackupPiece> {
  for (;;) {
    try {
      const piece = reader.step(RESTORE_STEP_ROWS);
      if (piece) return piece;
    } catch (error) {
      if (error !== NEED_MORE) throw error;
      await wait(reader.readMore());
    }
  }
}
