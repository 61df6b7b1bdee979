// Page object of the workshop settings dialog and the page's own database, read straight from IndexedDB.
import { expect, type Locator, type Page } from '@playwright/test';

export class SettingsDialog {
  constructor(readonly page: Page) {}

  get root(): Locator { return this.page.getByTestId('workshop-settings-modal'); }
  byTestId(id: string): Locator { return this.root.getByTestId(id); }
  tab(label: string): Locator { return this.root.getByRole('tab', { name: label }); }
  field(label: string): Locator { return this.root.getByLabel(label, { exact: true }); }

  async open(headerButton = 'header-settings-btn'): Promise<void> {
    await this.page.getByTestId(headerButton).click();
    await expect(this.root).toBeVisible();
  }

  async save(): Promise<void> {
    await this.byTestId('save-settings-btn').click();
    await expect(this.root).toBeHidden();
  }

  async close(): Promise<void> {
    await this.byTestId('close-settings-btn').click();
    await expect(this.root).toBeHidden();
  }

  /** Chooses a file in a hidden file field of the dialog. */
  async choose(testId: string, file: { name: string; mimeType: string; buffer: Buffer } | string): Promise<void> {
    await this.byTestId(testId).setInputFiles(file);
  }
}

/** Every table of the page's database, as JSON-like text, for before-and-after comparisons. */
export async function databaseContents(page: Page): Promise<string> {
  return page.evaluate(() => new Promise<string>((resolve, reject) => {
    const open = indexedDB.open('QuintavelloroDB');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const names = [...db.objectStoreNames];
      const tx = db.transaction(names);
      const out: Record<string, unknown> = {};
      for (const name of names) {
        const request = tx.objectStore(name).getAll();
        request.onsuccess = () => { out[name] = request.result; };
      }
      tx.oncomplete = () => { db.close(); resolve(JSON.stringify(out, (_k, v) => (v === undefined ? '\u0000undef' : typeof v === 'number' && !Number.isFinite(v) ? String(v) : v))); };
      tx.onerror = () => reject(tx.error);
    };
  }));
}

/** The stored settings row. */
export async function storedSettings(page: Page): Promise<Record<string, unknown>> {
  return JSON.parse(await databaseContents(page)).settings[0];
}
