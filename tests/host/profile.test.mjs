// The page's local storage and IndexedDB live in one fixed per-user folder and survive restarts.
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';

await runTests({
  'local storage and IndexedDB written in one run are there in the next': async () => {
    const home = mkdtempSync(join(tmpdir(), 'qv-profile-'));
    try {
      await withHost({ home }, async (host) => {
        await host.waitForPage();
        await host.evaluate(`(async () => {
          localStorage.setItem('quintavelloro_profile_check', 'kept');
          await new Promise((resolve, reject) => {
            const open = indexedDB.open('qv_profile_check', 1);
            open.onupgradeneeded = () => open.result.createObjectStore('items');
            open.onsuccess = () => {
              const tx = open.result.transaction('items', 'readwrite');
              tx.objectStore('items').put('kept', 'one');
              tx.oncomplete = () => { open.result.close(); resolve(); };
              tx.onerror = () => reject(tx.error);
            };
            open.onerror = () => reject(open.error);
          });
        })()`);
      });
      check(existsSync(join(home, 'data', 'quintavelloro', 'webview')), 'profile folder missing');
      await withHost({ home }, async (host) => {
        await host.waitForPage();
        equal(await host.evaluate(`localStorage.getItem('quintavelloro_profile_check')`), 'kept', 'local storage');
        equal(await host.evaluate(`new Promise((resolve, reject) => {
          const open = indexedDB.open('qv_profile_check', 1);
          open.onsuccess = () => {
            const get = open.result.transaction('items').objectStore('items').get('one');
            get.onsuccess = () => resolve(get.result ?? null);
            get.onerror = () => reject(get.error);
          };
          open.onerror = () => reject(open.error);
        })`), 'kept', 'IndexedDB');
      });
    } finally {
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      } catch (error) {
        console.warn(`could not remove ${home}: ${error.message}`);
      }
    }
  },
});
