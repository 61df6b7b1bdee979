// A fresh browser profile opening the interface ends with the catalogue, the sample records and
// the default settings row in "QuintavelloroDB" at native version 20.
import { expect, test, type Page } from '@playwright/test';
import { DEFAULT_WORKSHOP_SETTINGS } from '../../ui/store/defaults';

interface DatabaseSnapshot {
  version: number;
  stores: string[];
  counts: Record<string, number>;
  settings: Record<string, unknown> | null;
}

function readDatabase(page: Page): Promise<DatabaseSnapshot | null> {
  return page.evaluate(async () => {
    const names = (await indexedDB.databases()).map((info) => info.name);
    if (!names.includes('QuintavelloroDB')) return null;
    const db = await new Promise<IDBDatabase>((resolve, reject) => {
      const request = indexedDB.open('QuintavelloroDB');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    try {
      const stores = [...db.objectStoreNames];
      const tx = db.transaction(stores, 'readonly');
      const ask = <T,>(request: IDBRequest<T>) =>
        new Promise<T>((resolve, reject) => {
          request.onsuccess = () => resolve(request.result);
          request.onerror = () => reject(request.error);
        });
      const counts: Record<string, number> = {};
      for (const store of stores) counts[store] = await ask(tx.objectStore(store).count());
      const settings = (await ask(tx.objectStore('settings').get('workshop_default'))) ?? null;
      return { version: db.version, stores, counts, settings };
    } finally {
      db.close();
    }
  });
}

test('a fresh profile is seeded with the catalogue, the samples and the default settings row', async ({ page }) => {
  const logs: string[] = [];
  page.on('console', (message) => logs.push(message.text()));
  await page.goto('/');

  await expect.poll(async () => (await readDatabase(page))?.settings ?? null, { timeout: 30_000 }).not.toBeNull();
  const snapshot = (await readDatabase(page))!;

  expect(snapshot.version).toBe(20);
  expect(snapshot.stores.sort()).toEqual(
    ['cash_closings', 'cash_movements', 'customers', 'devices', 'inventory', 'settings', 'sync_queue', 'work_orders'],
  );
  expect(snapshot.counts).toMatchObject({
    devices: 2452,
    customers: 1,
    work_orders: 1,
    inventory: 2,
    settings: 1,
    cash_movements: 0,
    cash_closings: 0,
    sync_queue: 0,
  });
  expect(snapshot.settings).toEqual({ ...DEFAULT_WORKSHOP_SETTINGS, technicians: [] });
  expect(logs).toContain('[OfflineDB] Pre-cargando catálogo de 2452 modelos en IndexedDB local...');
  expect(logs).toContain(
    '[OfflineDB] Nueva instalación detectada: inicializando datos de ejemplo claramente identificados...',
  );
  expect(await page.evaluate(() => localStorage.getItem('quintavelloro_sample_data_initialized'))).toBe('true');
});
