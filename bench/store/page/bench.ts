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

async function rawBulkAdd(name: string) {
  const rows = catalog().rows;
  const start = performance.now();
  const db = await new Promise<IDBDatabase>((resolve, reject) => {
    const request = indexedDB.open(name, 10);
    request.onupgradeneeded = () => request.result.createObjectStore('devices', { keyPath: 'id' });
    request.onsuccess = () => resolve(request.result);
    request.onerror = () => reject(request.error);
  });
  await new Promise<void>((resolve, reject) => {
    const tx = db.transaction('devices', 'readwrite');
    const store = tx.objectStore('devices');
    for (const row of rows) store.add(row);
    tx.oncomplete = () => resolve();
    tx.onerror = () => reject(tx.error);
  });
  const ms = performance.now() - start;
  db.close();
  return { ms };
}

async function exchange(apiBase: string, changes: number) {
  localStorage.clear();
  const db = new OfflineDB('bench-exchange');
  const stamp = new Date().toISOString();
  const entries: SyncQueueEntry[] = Array.from({ length: changes }, (_, i) => {
    const record = { ...SAMPLE_WORK_ORDER, id: `wo_${1700000000000 + i}`, order_number: `OT-2026-${String(i + 1).padStart(4, '0')}` };
    return { entity: 'work_orders', action: 'CREATE', record_id: record.id, data: record, client_timestamp: stamp };
  });
  await db.sync_queue.bulkAdd(entries);
  entries.length = 0;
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

Object.assign(window, { storeBench: { firstSeed, laterStart, rawBulkAdd, exchange } });
document.title = 'ready';
