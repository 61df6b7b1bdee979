// A fresh browser profile opening the interface ends with the catalogue, the sample records and
// the default settings row in "QuintavelloroDB" at native version 20.
import { expect, test, type Page } from '@playwright/test';
import { startSyncPeer } from '../../tools/sync-peer/server.mjs';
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

/** Writes a value into a table of the seeded database through IndexedDB itself. */
function putRecord(page: Page, store: string, record: Record<string, unknown>): Promise<void> {
  return page.evaluate(([store, record]) => new Promise<void>((resolve, reject) => {
    const request = indexedDB.open('QuintavelloroDB');
    request.onsuccess = () => {
      const tx = request.result.transaction(store, 'readwrite');
      tx.objectStore(store).put(record);
      tx.oncomplete = () => { request.result.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), [store, record] as const);
}

async function seededPage(page: Page) {
  await page.goto('/');
  await expect.poll(async () => (await readDatabase(page))?.settings ?? null, { timeout: 30_000 }).not.toBeNull();
  return (await readDatabase(page))!.settings!;
}

// Each damaged row must still start: the first opens as administrator, the others behind the lock.
const damagedRows: { name: string; damage: Record<string, unknown>; repaired: Record<string, unknown>; screen: string }[] = [
  {
    name: 'a technician list that is a text',
    damage: { name: 'Taller Dañado', technicians: 'abc', pin_lock_enabled: false },
    repaired: { name: 'Taller Dañado', technicians: [] },
    screen: 'Recepción de Equipo — Nueva Orden de Servicio',
  },
  {
    name: 'a workshop name that is a number',
    damage: { name: 42, slogan: { a: 1 }, admin_pin: '9173', pin_lock_enabled: true },
    repaired: { name: '42', slogan: DEFAULT_WORKSHOP_SETTINGS.slogan },
    screen: 'Ingresa tu PIN numérico de acceso (4 - 6 dígitos)',
  },
  {
    name: 'a technician whose name is not a text',
    damage: { admin_pin: '9173', pin_lock_enabled: true, technicians: [7, { id: 't1', name: { a: 1 }, pin: '5555', created_at: 'x' }] },
    repaired: { technicians: [{ id: 't1', name: '', pin: '5555', created_at: 'x' }] },
    screen: 'Ingresa tu PIN numérico de acceso (4 - 6 dígitos)',
  },
];
for (const { name, damage, repaired, screen } of damagedRows) {
  test(`a settings row with ${name} is repaired and the interface starts`, async ({ page }) => {
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    const settings = await seededPage(page);
    await putRecord(page, 'settings', { ...settings, is_initial_setup_completed: true, ...damage });
    await page.evaluate(() => localStorage.setItem('quintavelloro_initial_setup_completed', 'true'));
    await page.reload();
    const enter = page.getByRole('button', { name: 'Recibir Equipo' });
    if (damage.pin_lock_enabled === false) await enter.click();
    await expect(page.getByText(screen)).toBeVisible();
    expect((await readDatabase(page))!.settings).toMatchObject(repaired);
    expect(errors).toEqual([]);
  });
}

test('a customer of the wrong kind in a service reply is left out, the exchange moves on and the intake form keeps working', async ({ page }) => {
  const peer = await startSyncPeer({ port: 0 });
  try {
    const errors: string[] = [];
    page.on('pageerror', (error) => errors.push(error.message));
    // The interface always talks to port 3000 of localhost; the stand-in listens elsewhere.
    await page.route('http://localhost:3000/**', (route) =>
      route.continue({ url: route.request().url().replace('http://localhost:3000', peer.url) }));
    peer.setReply(() => ({
      server_updates: { customers: [{ id: 'cust_srv', name: 42, phone: 4145550000, document_id: null }] },
      server_timestamp: 'T-1',
    }));
    const settings = await seededPage(page);
    await putRecord(page, 'settings', { ...settings, is_initial_setup_completed: true, pin_lock_enabled: false });
    await page.evaluate(() => localStorage.setItem('quintavelloro_initial_setup_completed', 'true'));
    await page.reload();
    await expect(page.getByRole('button', { name: 'Recibir Equipo' })).toBeEnabled();

    await page.evaluate(() => window.dispatchEvent(new Event('online')));
    await expect.poll(() => peer.received.length).toBeGreaterThan(0);
    await page.getByRole('button', { name: 'Recibir Equipo' }).click();
    await page.getByTestId('change-customer-btn').click();
    await page.getByTestId('customer-search-input').fill('demo');
    await expect(page.getByTestId('customer-option-sample_customer_demo')).toBeVisible();
    await expect.poll(() => page.evaluate(() => localStorage.getItem('quintavelloro_last_sync'))).toBe('T-1');
    expect((await readDatabase(page))!.counts.customers).toBe(1);
    expect(errors).toEqual([]);
  } finally {
    await peer.close();
  }
});
