// Page object of the inventory screen and its import dialog.
import { expect, type Locator, type Page } from '@playwright/test';
import { readTables } from './database';
import { scanCode } from './keyboardWedge';

export class InventoryPage {
  constructor(readonly page: Page) {}

  byTestId(id: string): Locator {
    return this.page.getByTestId(id);
  }

  get rows() { return this.byTestId('inventory-row'); }
  get editor() { return this.byTestId('part-editor'); }
  get importDialog() { return this.byTestId('inventory-import-dialog'); }
  get previewRows() { return this.byTestId('preview-row'); }
  get importError() { return this.byTestId('importer-error-message'); }

  row(text: string): Locator {
    return this.rows.filter({ hasText: text });
  }

  async open(): Promise<void> {
    await this.page.getByTestId('tab-inventory').click();
    await expect(this.page.getByText('Control de Stock & Repuestos Técnicos')).toBeVisible();
  }

  field(label: string): Locator {
    return this.editor.getByLabel(label, { exact: true });
  }

  async save(): Promise<void> {
    await this.editor.getByRole('button', { name: 'Guardar Repuesto' }).click();
    await expect(this.editor).toBeHidden();
  }

  async openImport(): Promise<void> {
    await this.byTestId('import-inventory-btn').click();
    await expect(this.importDialog).toBeVisible();
  }

  /** The queue entries for inventory records, as [action, record_id]. */
  async inventoryQueue(): Promise<[string, string, Record<string, unknown>][]> {
    const { sync_queue } = await readTables(this.page, ['sync_queue']);
    return sync_queue.filter((e) => e.entity === 'inventory').map((e) => [String(e.action), String(e.record_id), e.data as Record<string, unknown>]);
  }

  /**
   * A keyboard-wedge scanner: the code's keys 10 ms apart on the page's clock, then Enter. The
   * page's clock must be installed (page.clock.install()) before the page loads.
   */
  async scan(code: string): Promise<void> {
    await scanCode(this.page, code);
  }
}
