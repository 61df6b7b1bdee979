/**
 * saveSynced: THE way a screen saves records that the local service must hear about.
 *
 *   await saveSynced([
 *     { entity: 'customers', action: 'CREATE', record: customer },
 *     { entity: 'work_orders', action: 'CREATE', record: order },
 *     { entity: 'cash_movements', action: 'CREATE', record: advance, queued: false },
 *   ]);
 *
 * In ONE database transaction, for each change in order: the record is put into the table named
 * by `entity` (for "DELETE", the record with that id is deleted instead), and a sync queue entry
 * {entity, action, record_id, data, client_timestamp} is added, all entries stamped with the same
 * time. So a record and its queue entry are stored together or not at all: on any failure the
 * promise rejects and nothing of the call is written.
 *
 * After the commit it does what queueMutation does: recount the queue, notify the listeners and,
 * when online, start an exchange without waiting for it.
 *
 * `stamp` is the queue entries' client_timestamp (the current time by default), for a caller whose
 * records carry the same time.
 *
 * Per change, optional:
 * - `payload`: the data to send when it differs from the stored record (the cash-movement
 *   payloads); by default the record itself is sent.
 * - `recordId`: the queue entry's record_id when it is not the record's id (a counter sale's id).
 * - `queued: false`: write the record in the same transaction without a queue entry (a change
 *   that is not synchronised, such as an advance payment or a stock decrement of a sale).
 */
import { syncManager, type SyncManager } from './sync';
import { nowIso } from './ids';
import type {
  CashClosing,
  CashMovement,
  Customer,
  InventoryItem,
  SyncAction,
  SyncEntity,
  SyncQueueEntry,
  WorkOrder,
  WorkshopSettings,
} from './types';

/** A record of a synchronised table, or just {id} for a deletion. */
export type SyncedRecord = WorkOrder | Customer | InventoryItem | CashMovement | CashClosing | WorkshopSettings | { id: string };

export interface SyncedChange {
  entity: SyncEntity;
  action: SyncAction;
  record: SyncedRecord;
  payload?: object;
  recordId?: string;
  queued?: boolean;
}

export async function saveSynced(changes: SyncedChange[], manager: SyncManager = syncManager, stamp: string = nowIso()): Promise<void> {
  if (changes.length === 0) return;
  await saveSyncedBuilt([...new Set(changes.map((change) => change.entity))], async () => changes, manager, stamp);
}

/**
 * saveSynced for changes that depend on what is stored (the next order number counts the stored
 * orders): `build` runs inside the same transaction, which spans the tables of `entities`, so no
 * other save can come between its reads and the writes. `build` may only use the database.
 */
export async function saveSyncedBuilt(
  entities: SyncEntity[],
  build: (db: SyncManager['db']) => Promise<SyncedChange[]>,
  manager: SyncManager = syncManager,
  stamp: string = nowIso(),
): Promise<void> {
  const db = manager.db;
  const tables = entities.map((entity) => db.table(entity));
  let queued = 0;

  await db.transaction('rw', [...tables, db.sync_queue], async () => {
    // The requests are all issued at once and run in the order issued, so thousands of imported
    // parts do not wait for one another's round trip; the first failure aborts them all.
    const writes: Promise<unknown>[] = [];
    for (const change of await build(db)) {
      const table = db.table(change.entity);
      writes.push(change.action === 'DELETE' ? table.delete(change.record.id) : table.put(change.record));
      if (change.queued === false) continue;
      const entry: SyncQueueEntry = {
        entity: change.entity,
        action: change.action,
        record_id: change.recordId ?? change.record.id,
        data: (change.payload ?? change.record) as Record<string, unknown>,
        client_timestamp: stamp,
      };
      writes.push(db.sync_queue.add(entry));
      queued += 1;
    }
    await Promise.all(writes);
  });

  if (queued > 0) await manager.afterQueued();
}

/**
 * saveSynced for many records of one table with one action (an import of thousands of parts): one
 * bulk put of the records and one bulk add of their queue entries, in one transaction, then what
 * saveSynced does after its commit.
 */
export async function saveSyncedBulk(
  entity: SyncEntity,
  action: Exclude<SyncAction, 'DELETE'>,
  records: SyncedRecord[],
  manager: SyncManager = syncManager,
  stamp: string = nowIso(),
): Promise<void> {
  if (records.length === 0) return;
  const db = manager.db;
  const entries: SyncQueueEntry[] = records.map((record) => ({
    entity,
    action,
    record_id: record.id,
    data: record as Record<string, unknown>,
    client_timestamp: stamp,
  }));
  await db.transaction('rw', [db.table(entity), db.sync_queue], async () => {
    await db.table(entity).bulkPut(records);
    await db.sync_queue.bulkAdd(entries);
  });
  await manager.afterQueued();
}

