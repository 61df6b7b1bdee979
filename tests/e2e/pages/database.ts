// Reading and seeding the interface's database from inside the page, and opening as administrator.
import { expect, type Page } from '@playwright/test';

export type Row = Record<string, unknown>;

/** Reads whole tables of the interface's database from inside the page. */
export async function readTables(page: Page, names: string[]): Promise<Record<string, Row[]>> {
  return page.evaluate((tables) => new Promise((resolve, reject) => {
    const open = indexedDB.open('QuintavelloroDB');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(tables, 'readonly');
      const out: Record<string, unknown[]> = {};
      for (const name of tables) {
        const request = tx.objectStore(name).getAll();
        request.onsuccess = () => { out[name] = request.result; };
      }
      tx.oncomplete = () => { db.close(); resolve(out as Record<string, Row[]>); };
      tx.onerror = () => reject(tx.error);
    };
  }), names);
}

/** Puts records into tables of the interface's database, in one transaction. */
export async function putRecords(page: Page, records: Record<string, Row[]>): Promise<void> {
  await page.evaluate((byTable) => new Promise<void>((resolve, reject) => {
    const open = indexedDB.open('QuintavelloroDB');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(Object.keys(byTable), 'readwrite');
      for (const [name, rows] of Object.entries(byTable)) for (const row of rows) tx.objectStore(name).put(row);
      tx.oncomplete = () => { db.close(); resolve(); };
      tx.onerror = () => reject(tx.error);
    };
  }), records);
}

/**
 * Marks the first-run setup as done with the lock off, so the interface opens as administrator;
 * `records` are stored with it, before the page shows again.
 */
export async function openAsAdministrator(page: Page, records: Record<string, Row[]> = {}): Promise<void> {
  await page.goto('/');
  await expect.poll(async () => (await readTables(page, ['settings'])).settings.length, { timeout: 30_000 }).toBe(1);
  const [settings] = (await readTables(page, ['settings'])).settings;
  await putRecords(page, {
    ...records,
    settings: [{ ...settings, name: 'Taller Ñandú', is_initial_setup_completed: true, pin_lock_enabled: false, technicians: [], tech_pin: '' }],
  });
  await page.evaluate(() => localStorage.setItem('quintavelloro_initial_setup_completed', 'true'));
  await page.reload();
}
