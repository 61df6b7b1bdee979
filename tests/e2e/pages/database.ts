// Reading the interface's database from inside the page, as the tests check what was stored.
import type { Page } from '@playwright/test';

/** Reads whole tables of the interface's database from inside the page. */
export async function readTables(page: Page, names: string[]): Promise<Record<string, Record<string, unknown>[]>> {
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
      tx.oncomplete = () => { db.close(); resolve(out as Record<string, Record<string, unknown>[]>); };
      tx.onerror = () => reject(tx.error);
    };
  }), names);
}
