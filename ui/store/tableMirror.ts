// A table's records kept in memory for the session: read once, a slice at a time, and from then on
// brought up to date from the database's own notice of what changed (only the written keys are read
// again; a write that named a range or the whole table, such as a large pull or a restore, reads the
// table again in the background while the last copy stays in use). Screens that need a whole table
// (the order list, the dashboard, the global search) share one copy instead of each reading it.
import type { Table } from 'dexie';
import { offlineDb } from './db';
import { forEachChunk } from './readInChunks';
import { mergeChanges, watchTables, type TableChange, type TableChanges } from './tableChanges';
import type { CashMovement, Customer, Device, InventoryItem, WorkOrder } from './types';

/** Records per slice of the whole read (measured: 1,000 keeps every slice's task short). */
const SLICE = 1000;

/** Told after every change of the copy: the keys that changed, or 'all' after a whole read. */
export type MirrorListener = (change: TableChange) => void;

export class TableMirror<T extends { id: string }> {
  private records: Map<string, T> | null = null;
  /** Goes up with every change of the copy, so what is built from it knows when to build again. */
  version = 0;
  /** False once a new key went to the end of the copy. */
  private ordered = true;
  private reading: Promise<Map<string, T>> | null = null;
  private pending: TableChanges = new Map();
  private stopWatching: (() => void) | null = null;
  private readonly listeners = new Set<MirrorListener>();

  constructor(private readonly tableName: string, private readonly table: () => Table<T, string>) {}

  /** The copy when it has been read, else null. */
  get current(): ReadonlyMap<string, T> | null {
    return this.records;
  }

  /** The copy's records in ascending key order, as a read of the table gives them. */
  inKeyOrder(): T[] {
    if (!this.records) return [];
    if (!this.ordered) {
      this.records = new Map([...this.records].sort(([a], [b]) => (a < b ? -1 : a > b ? 1 : 0)));
      this.ordered = true;
    }
    return [...this.records.values()];
  }

  /**
   * The whole table, read once per session (again only after a failed read), with every change
   * already notified applied.
   */
  async read(): Promise<ReadonlyMap<string, T>> {
    if (!this.records) {
      this.stopWatching ??= watchTables([this.tableName], (changes) => this.changed(changes));
      this.reading ??= this.readWhole().finally(() => { this.reading = null; });
      const records = await this.reading;
      if (!this.records) {
        this.records = records;
        this.ordered = true;
        this.version += 1;
      }
    }
    await this.catchUp();
    return this.records!;
  }

  /**
   * Reads the table again when it holds another number of records than the copy: a write made
   * past Dexie (straight into IndexedDB) sends no notice.
   */
  async verify(): Promise<void> {
    if (!this.records) return;
    const count = await this.table().count();
    if (this.records && count !== this.records.size) {
      mergeChanges(this.pending, new Map([[this.tableName, 'all']]));
      await this.catchUp();
    }
  }

  /** Listens to the copy's changes; returns the stop. */
  subscribe(listener: MirrorListener): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  /** Forgets the copy and stops watching (tests, and a database replaced under the page). */
  reset(): void {
    this.stopWatching?.();
    this.stopWatching = null;
    this.records = null;
    this.ordered = true;
    this.reading = null;
    this.pending = new Map();
  }

  private async readWhole(): Promise<Map<string, T>> {
    const records = new Map<string, T>();
    await forEachChunk(this.table(), (chunk) => { for (const record of chunk) records.set(record.id, record); }, SLICE);
    return records;
  }

  private changed(changes: TableChanges): void {
    mergeChanges(this.pending, changes);
    // Changes met during the whole read are applied once it has ended.
    if (this.records) void this.catchUp();
  }

  private catchingUp: Promise<void> | null = null;

  /** Applies the changes notified so far; a call while they are being applied waits for the same run. */
  private catchUp(): Promise<void> {
    this.catchingUp ??= this.applyPending().finally(() => { this.catchingUp = null; });
    return this.catchingUp;
  }

  private async applyPending(): Promise<void> {
    try {
      while (this.records && this.pending.size > 0) {
        const change = this.pending.get(this.tableName);
        this.pending = new Map();
        if (change === undefined) continue;
        if (change === 'all') {
          this.records = await this.readWhole();
          this.ordered = true;
        } else {
          const keys = [...change];
          const fresh = await this.table().bulkGet(keys);
          keys.forEach((key, i) => {
            const record = fresh[i];
            if (record && !this.records!.has(key)) this.ordered = false;
            if (record) this.records!.set(key, record);
            else this.records!.delete(key);
          });
        }
        this.version += 1;
        for (const listener of this.listeners) listener(change);
      }
    } catch (error) {
      console.error(`[Store] Error actualizando la copia de ${this.tableName}:`, error);
    }
  }
}

/** The session's copies of the tables that screens read whole. */
export const mirrors = {
  work_orders: new TableMirror<WorkOrder>('work_orders', () => offlineDb.work_orders),
  customers: new TableMirror<Customer>('customers', () => offlineDb.customers),
  cash_movements: new TableMirror<CashMovement>('cash_movements', () => offlineDb.cash_movements),
  inventory: new TableMirror<InventoryItem>('inventory', () => offlineDb.inventory),
  devices: new TableMirror<Device>('devices', () => offlineDb.devices),
};

/** Forgets every copy (tests). */
export function resetMirrors(): void {
  for (const mirror of Object.values(mirrors)) mirror.reset();
}
