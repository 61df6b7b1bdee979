// Page-side measurements of the data store, driven by ../store.bench.mjs in Chromium.
import { DEVICE_CATALOG } from '../../../ui/store/catalog/index';
import { OfflineDB } from '../../../ui/store/db';
import { SAMPLE_WORK_ORDER } from '../../../ui/store/defaults';
import { seedLocalDatabase } from '../../../ui/store/seed';
import { SyncManager } from '../../../ui/store/sync';
import type { Device, SyncQueueEntry } from '../../../ui/store/types';

const CATALOG_ROWS = 2452;

/** The shipped catalogue, or same-sized synthetic rows while the data is not there yet. */
function catalog(): { rows: Device[]; synthetic: boolean } {
  if (DEVICE_CATALOG.length > 0) return { rows: DEVICE_CATALOG, synthetic: false };
  const rows = Array.from({ length: CATALOG_ROWS }, (_, i): Device => ({
    id: `dev_bench_m${i}`,
    manufacturer: 'Bench Electronics',
    brand: 'Bench',
    family: `Family ${i % 40}`,
    commercial_name: `Bench Phone ${i}`,
    exact_model: `BP-${i}`,
    manufacturer_model_number: `BP-${i}`,
    codename: i % 3 === 0 ? `code${i}` : '',
    region: 'Global',
    release_year: 2007 + (i % 20),
    device_type: 'SMARTPHONE',
    source: 'Quintavelloro Verified Hardware Specs Database',
    updated_at: '2026-10-20',
    verified: true,
    specs: {},
  }));
  return { rows, synthetic: true };
}

function heap(): number | null {
  const memory = (performance as unknown as { memory?: { usedJSHeapSize: number } }).memory;
  return memory ? memory.usedJSHeapSize : null;
}

async function firstSeed(name: string) {
  localStorage.clear();
  const { rows, synthetic } = catalog();
  const db = new OfflineDB(name);
  const start = performance.now();
  await seedLocalDatabase(db, rows);
  const ms = performance.now() - start;
  const devices = await db.devices.count();
  db.close();
  return { ms, devices, synthetic };
}

async function laterStart(name: string) {
  const db = new OfflineDB(name);
  const start = performance.now();
  await seedLocalDatabase(db, catalog().rows);
  const ms = performance.now() - start;
  db.close();
  return { ms };
}

/** Opens a database by plain IndexedDB with the interface's own stores, keys and indexes (native version 20). */
function openRawLikeSchema(name: string): Promise<IDBDatabase> {
  const tables = new OfflineDB(`${name}-schema`).tables;
  return new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open(name, 20);
    request.onupgradeneeded = () => {
      for (const table of tables) {
        const { keyPath, auto } = table.schema.primKey;
        const store = request.result.createObjectStore(table.name, { keyPath: keyPath ?? undefined, autoIncrement: auto });
        for (const index of table.schema.indexes) {
          store.createIndex(index.name, index.keyPath!, { unique: !!index.unique, multiEntry: !!index.multi });
        }
      }
    };
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

function completion(tx: IDBTransaction): Promise<void> {
  return new Promise<void>((resolve, reject) => {
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
    tx.onabort = () => reject(tx.error);
  });
}

function requestResult<T>(request: IDBRequest<T>): Promise<T> {
  return new Promise<T>((resolve, reject) => {
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
}

/** The catalogue's bulk add in plain IndexedDB, into the same stores and indexes the interface declares. */
async function rawBulkAdd(name: string) {
  const rows = catalog().rows;
  const start = performance.now();
  const db = await openRawLikeSchema(name);
  const tx = db.transaction('devices', 'readwrite');
  const store = tx.objectStore('devices');
  for (const row of rows) store.add(row);
  await completion(tx);
  const ms = performance.now() - start;
  db.close();
  return { ms };
}

function benchQueue(changes: number): SyncQueueEntry[] {
  const stamp = new Date().toISOString();
  return Array.from({ length: changes }, (_, i) => {
    const record = { ...SAMPLE_WORK_ORDER, id: `wo_${1700000000000 + i}`, order_number: `OT-2026-${String(i + 1).padStart(4, '0')}` };
    return { entity: 'work_orders', action: 'CREATE', record_id: record.id, data: record, client_timestamp: stamp };
  });
}

/**
 * The same exchange as the sync manager's, in plain IndexedDB on the same stores and indexes: read the
 * queue, post it, one range delete of the sent entries, the reply's records put in one transaction.
 */
async function rawExchange(apiBase: string, changes: number, name: string) {
  const db = await openRawLikeSchema(name);
  const fill = db.transaction('sync_queue', 'readwrite');
  for (const entry of benchQueue(changes)) fill.objectStore('sync_queue').add(entry);
  await completion(fill);

  const start = performance.now();
  const entries = (await requestResult(db.transaction('sync_queue').objectStore('sync_queue').getAll())) as SyncQueueEntry[];
  const response = await fetch(`${apiBase}/sync/push-pull`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({
      client_id: 'bench',
      mutations: entries.map(({ entity, action, data, client_timestamp }) => ({ entity, action, data, client_timestamp })),
    }),
  });
  const reply = (await response.json()) as { server_updates?: { work_orders?: unknown[] } };
  const remove = db.transaction('sync_queue', 'readwrite');
  remove.objectStore('sync_queue').delete(IDBKeyRange.upperBound(entries[entries.length - 1].id!));
  await completion(remove);
  const merge = db.transaction(['work_orders', 'customers', 'inventory', 'settings', 'sync_queue'], 'readwrite');
  await requestResult(merge.objectStore('sync_queue').getAll());
  for (const order of reply.server_updates?.work_orders ?? []) merge.objectStore('work_orders').put(order);
  await completion(merge);
  const ms = performance.now() - start;
  db.close();
  return { ms };
}

async function exchange(apiBase: string, changes: number, name = 'bench-exchange') {
  localStorage.clear();
  const db = new OfflineDB(name);
  await db.sync_queue.bulkAdd(benchQueue(changes));
  const manager = new SyncManager({ db, apiBase, initialOnline: false });
  const heapBefore = heap();
  let heapPeak = heapBefore ?? 0;
  const sampler = setInterval(() => {
    heapPeak = Math.max(heapPeak, heap() ?? 0);
  }, 2);
  const start = performance.now();
  const result = await manager.triggerSync();
  const ms = performance.now() - start;
  clearInterval(sampler);
  heapPeak = Math.max(heapPeak, heap() ?? 0);
  const queueLeft = await db.sync_queue.count();
  const orders = await db.work_orders.count();
  db.close();
  return { ms, result, queueLeft, orders, heapBefore, heapPeak };
}

Object.assign(window, { storeBench: { firstSeed, laterStart, rawBulkAdd, exchange, rawExchange } });
document.title = 'ready';
