// The inventory screen and the bulk import through the real application in Chromium.
import { readFileSync } from 'node:fs';
import { expect, test, type Page } from '@playwright/test';
import { FramePage } from './pages/frame';
import { readTables } from './pages/database';
import { InventoryPage } from './pages/inventory';

const FIXTURES = new URL('../fixtures/inventory/', import.meta.url);
const fixturePath = (name: string) => new URL(name, FIXTURES).pathname;

const pageErrorsOf = new WeakMap<Page, string[]>();

async function openInventory(page: Page): Promise<InventoryPage> {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Stock', adminPin: '4826' });
  const inventory = new InventoryPage(page);
  const errors: string[] = [];
  pageErrorsOf.set(page, errors);
  page.on('pageerror', (error) => errors.push(error.message));
  await inventory.open();
  await expect(inventory.rows).toHaveCount(2);
  return inventory;
}

test.afterEach(async ({ page }) => {
  expect(pageErrorsOf.get(page) ?? []).toEqual([]);
});

test('parts are created, found, edited and deleted, each save queued', async ({ page }) => {
  const inventory = await openInventory(page);
  await expect(inventory.byTestId('scanner-status-inventory')).toHaveText('Lector Láser Activo');
  await expect(page.getByRole('button', { name: 'Solo Stock Bajo (0)' })).toBeVisible();

  await inventory.byTestId('new-part-modal-btn').click();
  await expect(inventory.editor.getByRole('heading')).toHaveText('Nuevo Repuesto / Accesorio');
  await expect(inventory.byTestId('inventory-sku-input')).toHaveValue(/^SKU-\d{6}$/);
  await inventory.byTestId('inventory-sku-input').fill('SCR-A12');
  await inventory.field('Nombre / Descripción Completa *').fill('Pantalla Incell');
  await inventory.field('Modelos Compatibles (separados por coma)').fill('Galaxy A12, ,  ,SM-A125');
  await inventory.field('Precio Venta ($)').fill('19.9');
  await inventory.field('Stock Actual').fill('2');
  // An emptied number field stays empty while it is typed in; saved, an empty minimum stock reads as 2.
  await inventory.field('Stock Mínimo Alerta').fill('');
  await expect(inventory.field('Stock Mínimo Alerta')).toHaveValue('');
  await inventory.save();

  const row = inventory.row('Pantalla Incell');
  await expect(row).toContainText('Galaxy A12, SM-A125');
  await expect(row).toContainText('$19.90');
  await expect(row).toContainText('2 / min: 2');
  await expect(row).toContainText('—');
  await expect(inventory.byTestId('low-stock-badge')).toHaveText('1 existencias bajas');
  await page.getByRole('button', { name: 'Solo Stock Bajo (1)' }).click();
  await expect(inventory.rows).toHaveCount(1);
  await page.getByRole('button', { name: 'Solo Stock Bajo (1)' }).click();

  const [created] = await inventory.inventoryQueue();
  const { inventory: stored } = await readTables(page, ['inventory']);
  const part = stored.find((p) => p.name === 'Pantalla Incell')!;
  expect(part).toMatchObject({ sku: 'SCR-A12', compatible_models: ['Galaxy A12', 'SM-A125'], barcode: '', brand: '', location: '', min_stock: 2, stock: 2 });
  expect(created).toEqual(['CREATE', part.id, part]);

  // Search by a compatible model; the chips.
  await inventory.byTestId('inventory-search-input').fill('a12');
  await expect(inventory.rows).toHaveCount(1);
  await inventory.byTestId('inventory-search-input').fill('');
  await page.getByRole('button', { name: 'Baterías' }).click();
  await expect(inventory.rows).toHaveCount(1);
  await page.getByRole('button', { name: 'Herramientas' }).click();
  await expect(page.getByText('No se encontraron repuestos con los filtros seleccionados')).toBeVisible();
  await page.getByRole('button', { name: 'Todas las categorías' }).click();

  // Edit: the same id, UPDATE.
  await row.getByRole('button', { name: 'Editar repuesto' }).click();
  await expect(inventory.editor.getByRole('heading')).toHaveText('Editar Ficha de Repuesto');
  await expect(inventory.field('Modelos Compatibles (separados por coma)')).toHaveValue('Galaxy A12, SM-A125');
  // Erasing a digit and typing another gives the typed number (no number comes back under the cursor);
  // an emptied stock reads as 0.
  await inventory.field('Stock Actual').fill('');
  await expect(inventory.field('Stock Actual')).toHaveValue('');
  const minimum = inventory.field('Stock Mínimo Alerta');
  await minimum.press('End');
  await minimum.press('Backspace');
  await minimum.pressSequentially('5');
  await expect(minimum).toHaveValue('5');
  await inventory.field('Ubicación Física en Taller').fill('Gaveta A-12');
  await inventory.save();
  await expect(inventory.row('Pantalla Incell')).toContainText('Gaveta A-12');
  await expect(inventory.row('Pantalla Incell')).toContainText('0 / min: 5');
  expect((await readTables(page, ['inventory'])).inventory.find((p) => p.id === part.id)).toMatchObject({ stock: 0, min_stock: 5 });
  expect((await inventory.inventoryQueue()).map(([action, id]) => [action, id])).toEqual([['CREATE', part.id], ['UPDATE', part.id]]);

  // Delete: declining changes nothing; accepting removes and queues only the id.
  page.once('dialog', (dialog) => {
    expect(dialog.message()).toBe('¿Eliminar este repuesto del inventario?');
    void dialog.dismiss();
  });
  await inventory.row('Pantalla Incell').getByRole('button', { name: 'Eliminar repuesto' }).click();
  await expect(inventory.rows).toHaveCount(3);
  page.once('dialog', (dialog) => void dialog.accept());
  await inventory.row('Pantalla Incell').getByRole('button', { name: 'Eliminar repuesto' }).click();
  await expect(inventory.rows).toHaveCount(2);
  expect((await inventory.inventoryQueue())[2]).toEqual(['DELETE', part.id, { id: part.id }]);
});

test('a minimum stock typed as 0 turns into 2 and the part saves', async ({ page }) => {
  const inventory = await openInventory(page);
  await inventory.byTestId('new-part-modal-btn').click();
  await inventory.field('Nombre / Descripción Completa *').fill('Flex de Carga');
  await inventory.field('Stock Actual').fill('4');
  await inventory.field('Stock Mínimo Alerta').fill('0');
  await expect(inventory.field('Stock Mínimo Alerta')).toHaveValue('2');
  await inventory.save();
  await expect(inventory.row('Flex de Carga')).toContainText('4 / min: 2');
});

test('a technician has no import button but keeps the part editor', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Stock', adminPin: '4826', techName: 'Ana', techPin: '7391' });
  await frame.lock();
  await page.keyboard.type('7391');
  await expect(frame.roleBadge).toHaveText('TÉCNICO');
  const inventory = new InventoryPage(page);
  await inventory.open();
  await expect(inventory.byTestId('import-inventory-btn')).toHaveCount(0);
  await inventory.byTestId('new-part-modal-btn').click();
  await inventory.field('Nombre / Descripción Completa *').fill('Mica templada');
  await inventory.save();
  await expect(inventory.row('Mica templada')).toBeVisible();
});

test('a file of 20,000 rows shows the reading progress before its preview', async ({ page }) => {
  const inventory = await openInventory(page);
  await inventory.openImport();
  // What appears, in order: the progress line, then the preview's count.
  await page.evaluate(() => {
    const seen: string[] = [];
    (window as unknown as { __seen: string[] }).__seen = seen;
    new MutationObserver(() => {
      for (const id of ['import-progress', 'valid-count-badge']) {
        if (document.querySelector(`[data-testid=${id}]`) && seen[seen.length - 1] !== id) seen.push(id);
      }
    }).observe(document.body, { childList: true, subtree: true });
  });
  const lines = ['nombre;sku;costo;stock', ...Array.from({ length: 20_000 }, (_, i) => `Repuesto ${i};S-${i};${i % 90},50;${i % 7}`)];
  await inventory.byTestId('file-input').setInputFiles({ name: 'grande.csv', mimeType: 'text/csv', buffer: Buffer.from(lines.join('\n')) });
  await expect(inventory.byTestId('valid-count-badge')).toHaveText('Listos: 20000', { timeout: 30_000 });
  await expect(inventory.byTestId('import-progress')).toBeHidden();
  const seen = await page.evaluate(() => (window as unknown as { __seen: string[] }).__seen);
  expect(seen.indexOf('import-progress')).toBe(0);
  expect(seen[seen.length - 1]).toBe('valid-count-badge');
  // Only the rows in view are drawn; the last one is reached by scrolling.
  const box = inventory.byTestId('preview-table').locator('..');
  await box.evaluate((element) => { element.scrollTop = element.scrollHeight; });
  await expect(inventory.previewRows.last()).toContainText('Repuesto 19999');
});

test('a scanned code fills the search, or both codes of the open editor', async ({ page }) => {
  const inventory = await openInventory(page);
  await inventory.scan('DEMO-BAT-02');
  await expect(inventory.byTestId('inventory-search-input')).toHaveValue('DEMO-BAT-02');
  await expect(inventory.rows).toHaveCount(1);

  await inventory.rows.first().getByRole('button', { name: 'Editar repuesto' }).click();
  await inventory.field('Ubicación Física en Taller').focus();
  await inventory.scan('7509876543210');
  await expect(inventory.byTestId('inventory-sku-input')).toHaveValue('7509876543210');
  await expect(inventory.byTestId('inventory-barcode-input')).toHaveValue('7509876543210');
  // The Enter that ends the scan does not submit the editor.
  await expect(inventory.editor).toBeVisible();
});

test('a workbook written by a spreadsheet program is previewed and imported', async ({ page }) => {
  const inventory = await openInventory(page);
  await inventory.openImport();
  await expect(inventory.byTestId('confirm-import-button')).toBeDisabled();
  // The workbook is read off the page's thread.
  const worker = page.waitForEvent('worker');
  await inventory.byTestId('file-input').setInputFiles(fixturePath('repuestos.xlsx'));
  expect((await worker).url()).toMatch(/importWorker/);

  await expect(inventory.previewRows).toHaveCount(3);
  await expect(inventory.byTestId('drop-zone')).toContainText('repuestos.xlsx');
  await expect(inventory.byTestId('valid-count-badge')).toHaveText('Listos: 2');
  await expect(inventory.byTestId('invalid-count-badge')).toHaveText('Errores: 1');
  await expect(inventory.previewRows.nth(0)).toContainText('Pantalla OLED iPhone 13');
  await expect(inventory.previewRows.nth(0)).toContainText('$85.50');
  await expect(inventory.previewRows.nth(2)).toContainText('[Sin nombre]');
  await expect(inventory.previewRows.nth(2).getByTitle('Falta el nombre o descripción del repuesto')).toHaveText('Error');

  await inventory.byTestId('confirm-import-button').click();
  await expect(inventory.importDialog).toBeHidden();
  await expect(inventory.rows).toHaveCount(4);
  const { inventory: parts } = await readTables(page, ['inventory']);
  const imported = parts.filter((p) => String(p.id).startsWith('part_imp_'));
  expect(imported.map((p) => [p.name, p.sku, p.barcode, p.category, p.cost_price, p.stock])).toEqual([
    ['Pantalla OLED iPhone 13', '00123', '7501000000017', 'SCREEN', 45, 5],
    ['Batería Galaxy A54', '00456', '7509876543210', 'BATTERY', 12.5, 10],
  ]);
  const queue = await inventory.inventoryQueue();
  expect(queue.map(([action, id]) => [action, id])).toEqual(imported.map((p) => ['CREATE', p.id]));
});

test('a semicolon CSV from a Spanish spreadsheet keeps accents and decimal commas', async ({ page }) => {
  const inventory = await openInventory(page);
  await inventory.openImport();
  await inventory.byTestId('file-input').setInputFiles(fixturePath('repuestos-punto-y-coma.csv'));
  await expect(inventory.previewRows).toHaveCount(3);
  await expect(inventory.previewRows.nth(0)).toContainText('Batería iPhone 11 Original');
  await expect(inventory.previewRows.nth(0)).toContainText('$12.50');
  await expect(inventory.previewRows.nth(0)).toContainText('$1234.50');
  await expect(inventory.previewRows.nth(1)).toContainText('Compat: Redmi Note 9, Redmi 10X');
  await expect(inventory.previewRows.nth(1)).toContainText('CAMERA');
  await expect(inventory.byTestId('confirm-import-button')).toHaveText('Confirmar e Importar (2)');
  await inventory.byTestId('confirm-import-button').click();
  await expect(inventory.importDialog).toBeHidden();
  await expect(inventory.row('Batería iPhone 11 Original')).toContainText('$1234.50');
});

test('wrong files are refused in Spanish, a dropped file is read, and the template downloads', async ({ page }) => {
  const inventory = await openInventory(page);
  await inventory.openImport();

  await inventory.byTestId('file-input').setInputFiles({ name: 'inventario.ods', mimeType: 'application/octet-stream', buffer: Buffer.from('x') });
  await expect(inventory.importError).toHaveText('Formato de archivo no válido. Suba un archivo CSV o Excel (.xlsx, .xls).');
  await inventory.byTestId('file-input').setInputFiles({ name: 'roto.xlsx', mimeType: 'application/octet-stream', buffer: readFileSync(fixturePath('repuestos.xlsx')).subarray(0, 900) });
  await expect(inventory.importError).toHaveText('Error procesando archivo Excel: el libro está dañado o no se puede leer.');
  await inventory.byTestId('file-input').setInputFiles({ name: 'vacio.csv', mimeType: 'text/csv', buffer: Buffer.from('nombre;sku\n') });
  await expect(inventory.importError).toHaveText('El archivo no contiene filas de datos para importar.');
  // A workbook with one damaged byte inside its compressed sheet, and a picture named as a workbook.
  const damaged = Buffer.from(readFileSync(fixturePath('repuestos.xlsx')));
  damaged[2337] ^= 0xff;
  await inventory.byTestId('file-input').setInputFiles({ name: 'danado.xlsx', mimeType: 'application/octet-stream', buffer: damaged });
  await expect(inventory.importError).toHaveText('Error procesando archivo Excel: el libro está dañado o no se puede leer.');
  const picture = Buffer.concat([Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]), Buffer.alloc(400, 0)]);
  await inventory.byTestId('file-input').setInputFiles({ name: 'foto.xls', mimeType: 'application/octet-stream', buffer: picture });
  await expect(inventory.importError).toHaveText('Error procesando archivo Excel: el archivo no es un libro de Excel (.xlsx, .xls).');

  // A file dropped on the zone.
  const drop = await page.evaluateHandle(() => {
    const transfer = new DataTransfer();
    transfer.items.add(new File(['nombre,stock\nFunda silicona,4\n'], 'soltado.csv', { type: 'text/csv' }));
    return transfer;
  });
  await inventory.byTestId('drop-zone').dispatchEvent('dragover', { dataTransfer: drop });
  await expect(inventory.byTestId('drop-zone')).toHaveAttribute('data-dragging', 'true');
  await inventory.byTestId('drop-zone').dispatchEvent('drop', { dataTransfer: drop });
  await expect(inventory.previewRows).toHaveCount(1);
  await expect(inventory.previewRows.first()).toContainText('Funda silicona');
  await expect(inventory.importError).toBeHidden();

  const downloading = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Descargar Plantilla' }).click();
  const download = await downloading;
  expect(download.suggestedFilename()).toBe('plantilla_inventario_quintavelloro.csv');
  const text = readFileSync(await download.path()).toString('utf8');
  expect(text.startsWith('nombre,sku,barcode,categoria,')).toBe(true);
  expect(text.endsWith('"Cajón Carga #2"')).toBe(true);

  // Nothing was stored by any of it.
  await inventory.byTestId('close-importer-button').click();
  expect((await readTables(page, ['inventory'])).inventory).toHaveLength(2);
});
