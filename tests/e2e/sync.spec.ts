import { expect, test } from '@playwright/test';
import { startSyncPeer, type SyncPeer } from '../../tools/sync-peer/server.mjs';
import { FramePage } from './pages/frame';

let peer: SyncPeer;
test.beforeAll(async () => {
  peer = await startSyncPeer({ port: 0 });
});
test.afterAll(() => peer.close());

test('an exchange that stalls ends on its own, keeps the queue, and the next one delivers it', async ({ page }) => {
  peer.reset();
  // The page's exchanges go to this test's stand-in service instead of port 3000.
  await page.route('http://localhost:3000/api/sync/push-pull', (route) => route.continue({ url: `${peer.apiBase}/sync/push-pull` }));
  // The page's own timers, on a clock the test can move forward.
  await page.clock.install();
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Red', adminPin: '4826' });

  // A received device queues its changes; the service takes the request and stops half-way.
  peer.setMode('stall');
  await frame.receiveDevice({ brand: 'Motorola', model: 'Moto G54', fault: 'No carga', askPrint: false });
  await expect.poll(() => peer.received.length).toBe(1);
  const sent = peer.received[0].mutations.map((m: { entity: string }) => m.entity);
  expect(sent).toContain('work_orders');

  // Meanwhile every other exchange is refused as already running.
  const toast = frame.byTestId('sync-toast-feedback');
  await frame.byTestId('sync-pill-btn').evaluate((button: HTMLElement) => button.click());
  await expect(toast).toHaveText('Sincronización ya en curso');

  // Thirty seconds without a byte end it; the next minute's exchange delivers the kept queue.
  await page.clock.fastForward('00:31');
  peer.setMode('ok');
  peer.setReply(() => ({ server_timestamp: 'T-tras-el-bloqueo' }));
  await page.clock.fastForward('01:00');
  await expect.poll(() => page.evaluate(() => localStorage.getItem('quintavelloro_last_sync'))).toBe('T-tras-el-bloqueo');
  expect(peer.received.at(-1).mutations.map((m: { entity: string }) => m.entity)).toEqual(sent);

  // And a manual exchange runs normally again.
  await expect(toast).toBeHidden({ timeout: 10_000 });
  await frame.byTestId('sync-pill-btn').evaluate((button: HTMLElement) => button.click());
  await expect(toast).toHaveText('¡Sincronización completada con éxito!');
});

test('a reply with one damaged record: the rest is stored, the exchange moves on and says what was left out', async ({ page }) => {
  peer.reset();
  await page.route('http://localhost:3000/api/sync/push-pull', (route) => route.continue({ url: `${peer.apiBase}/sync/push-pull` }));
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Azul', adminPin: '4826' });
  const toast = frame.byTestId('sync-toast-feedback');
  const manualSync = () => frame.byTestId('sync-pill-btn').evaluate((button: HTMLElement) => button.click());

  peer.setReply(() => ({
    server_updates: { customers: [{ id: 'cust_srv', name: 'Lucía Gómez', phone: '600111222' }, { id: 'cust_roto', name: 42 }] },
    server_timestamp: 'T-con-un-danado',
  }));
  await manualSync();
  await expect(toast).toHaveText('Sincronización completada. 1 registro del servidor se omitió por estar dañado.');
  expect(await page.evaluate(() => localStorage.getItem('quintavelloro_last_sync'))).toBe('T-con-un-danado');
  const customers = await page.evaluate(() => new Promise<string[]>((resolve, reject) => {
    const opening = indexedDB.open('QuintavelloroDB');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const keys = opening.result.transaction('customers').objectStore('customers').getAllKeys();
      keys.onsuccess = () => {
        opening.result.close();
        resolve(keys.result as string[]);
      };
      keys.onerror = () => reject(keys.error);
    };
  }));
  expect(customers).toContain('cust_srv');
  expect(customers).not.toContain('cust_roto');

  // The next exchange asks from the new time and, with nothing left out, says the usual.
  await expect(toast).toBeHidden({ timeout: 10_000 });
  peer.setReply(() => ({ server_timestamp: 'T-siguiente' }));
  await manualSync();
  await expect(toast).toHaveText('¡Sincronización completada con éxito!');
  expect(peer.received.at(-1).last_sync_timestamp).toBe('T-con-un-danado');
});
