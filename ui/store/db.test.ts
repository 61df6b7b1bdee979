import Dexie from 'dexie';
import { afterEach, describe, expect, it } from 'vitest';
import { OfflineDB } from './db';

const V1_SCHEMA = {
  work_orders: 'id, order_number, status, customer_id, brand, model, exact_model, created_at, updated_at, synced',
  customers: 'id, name, phone, document_id, created_at, updated_at, synced',
  inventory: 'id, sku, barcode, name, category, brand, stock, synced',
  devices: 'id, brand, family, commercial_name, exact_model, release_year',
  cash_movements: 'id, type, payment_method, created_at, synced',
  settings: 'id',
  sync_queue: '++id, entity, action, record_id, client_timestamp',
};

function nativeVersion(name: string): Promise<number> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.open(name);
    request.onsuccess = () => {
      const version = request.result.version;
      request.result.close();
      resolve(version);
    };
    request.onerror = () => reject(request.error);
  });
}

const V2_SCHEMA = { ...V1_SCHEMA, cash_closings: 'id, closing_date, created_at, synced' };

/** Each object store of the open database as a declaration: key path first ("++" when auto-incremented), then its indexes. */
function nativeSchema(db: Dexie): Record<string, string> {
  const idb = db.backendDB();
  const names = [...idb.objectStoreNames];
  const tx = idb.transaction(names, 'readonly');
  return Object.fromEntries(
    names.map((name) => {
      const store = tx.objectStore(name);
      const indexes = [...store.indexNames].map((index) => {
        const { unique, multiEntry, keyPath } = store.index(index);
        if (unique || multiEntry || keyPath !== index) throw new Error(`${name}.${index} is not a plain index on its own field`);
        return index;
      });
      const key = `${store.autoIncrement ? '++' : ''}${String(store.keyPath)}`;
      return [name, [key, ...indexes].join(', ')];
    }),
  );
}

/** IndexedDB lists index names sorted: sort the declared ones too before comparing. */
const sorted = (schema: Record<string, string>) =>
  Object.fromEntries(
    Object.entries(schema).map(([name, declaration]) => {
      const [key, ...indexes] = declaration.split(', ');
      return [name, [key, ...indexes.sort()].join(', ')];
    }),
  );

describe('OfflineDB schema', () => {
  const opened: Dexie[] = [];
  afterEach(async () => {
    for (const db of opened.splice(0)) db.close();
  });

  it('upgrades a version-1 database (native 10) in place to native 20 keeping every record', async () => {
    const name = 'upgrade-test';
    const old = new Dexie(name);
    old.version(1).stores(V1_SCHEMA);
    await old.table('work_orders').put({ id: 'wo_1', order_number: 'OT-2026-0001', status: 'READY' });
    await old.table('customers').put({ id: 'cust_1', name: 'Ana' });
    await old.table('sync_queue').add({ entity: 'customers', action: 'CREATE', record_id: 'cust_1', data: {} });
    old.close();
    expect(await nativeVersion(name)).toBe(10);

    const db = new OfflineDB(name);
    opened.push(db);
    await db.open();
    expect(db.verno).toBe(2);
    expect(db.backendDB().version).toBe(20);
    expect(sorted(nativeSchema(db))).toEqual(sorted(V2_SCHEMA));
    expect(await db.work_orders.get('wo_1')).toEqual({ id: 'wo_1', order_number: 'OT-2026-0001', status: 'READY' });
    expect(await db.customers.count()).toBe(1);
    expect((await db.sync_queue.toArray())[0]).toMatchObject({ id: 1, record_id: 'cust_1' });
    expect(await db.cash_closings.count()).toBe(0);
    await db.cash_closings.put({ id: 'close_2026-01-01_1', closing_date: '2026-01-01' } as never);
    expect(await db.cash_closings.count()).toBe(1);
  });

  it('creates a fresh database at native 20 with the eight tables in order and the exact indexes', async () => {
    const db = new OfflineDB('schema-test');
    opened.push(db);
    await db.open();
    expect(db.backendDB().version).toBe(20);
    expect(db.tables.map((table) => table.name)).toEqual([
      'work_orders',
      'customers',
      'inventory',
      'devices',
      'cash_movements',
      'cash_closings',
      'settings',
      'sync_queue',
    ]);
    expect(sorted(nativeSchema(db))).toEqual(sorted(V2_SCHEMA));
    const queue = db.sync_queue.schema;
    expect(queue.primKey.auto).toBe(true);
    expect(queue.indexes.map((index) => index.name)).toEqual(['entity', 'action', 'record_id', 'client_timestamp']);
    expect(db.cash_closings.schema.indexes.map((index) => index.name)).toEqual(['closing_date', 'created_at', 'synced']);
  });
});
