import { readFileSync, writeFileSync } from 'node:fs';
import { expect, test, type Page } from '@playwright/test';
import { FramePage } from './pages/frame';
import { InventoryPage } from './pages/inventory';
import { databaseContents, SettingsDialog, storedSettings } from './pages/settings';

const ADMIN_PIN = '4826';
const PNG_1X1 = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mP8z8BQDwAEhQGAhKmMIQAAAABJRU5ErkJggg==', 'base64');

async function openAsAdministrator(page: Page, name = 'Taller Prueba'): Promise<{ frame: FramePage; settings: SettingsDialog }> {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name, adminPin: ADMIN_PIN });
  return { frame, settings: new SettingsDialog(page) };
}

/** Exports a backup from the open backup tab and answers its path and text. */
async function exportBackup(page: Page, settings: SettingsDialog, path: string): Promise<string> {
  const download = page.waitForEvent('download');
  await settings.byTestId('export-backup-btn').click();
  const file = await download;
  const today = new Date().toISOString().slice(0, 10);
  expect(file.suggestedFilename()).toBe(`quintavelloro_backup_${today}.json`);
  await expect(settings.byTestId('backup-success-alert')).toHaveText(`Copia de seguridad generada con éxito: quintavelloro_backup_${today}.json`);
  await file.saveAs(path);
  return readFileSync(path, 'utf8');
}

async function restore(settings: SettingsDialog, file: string | { name: string; mimeType: string; buffer: Buffer }): Promise<void> {
  await settings.choose('backup-file-input', file);
  await expect(settings.page.getByTestId('restore-warning-modal')).toBeVisible();
  await settings.page.getByTestId('confirm-restore-btn').click();
}

test('the workshop name shows in the header and on the receipt; a pasted 100,000 characters do not break it', async ({ page }) => {
  const { frame, settings } = await openAsAdministrator(page);
  await settings.open();
  await settings.field('Nombre Comercial del Taller *').fill('Taller Órbita Centro');
  await settings.save();
  await expect(page.getByTitle('Taller Órbita Centro', { exact: true })).toBeVisible();
  expect((await storedSettings(page)).name).toBe('Taller Órbita Centro');

  await frame.receiveDevice({ brand: 'Motorola', model: 'G84', fault: 'No enciende', askPrint: true });
  await page.getByTestId('print-prompt-confirm-btn').click();
  await expect(page.getByTestId('thermal-receipt')).toContainText('Taller Órbita Centro');
  await page.getByTestId('close-receipt-btn').click();

  const pasted = 'Ñ'.repeat(100_000);
  await settings.open();
  for (const label of ['Nombre Comercial del Taller *', 'Slogan o Especialidad', 'Dirección Física del Taller',
    'Aviso Legal / Condiciones de Recepción en Comprobante Térmico', 'Términos y Cobertura de Garantía Técnica']) {
    await settings.field(label).fill(pasted);
  }
  await settings.tab('Impresora Térmica POS').click();
  await settings.byTestId('printer-name-input').fill(pasted);
  await settings.tab('Técnicos & Usuarios').click();
  await settings.byTestId('new-tech-name-input').fill(pasted);
  expect((await settings.byTestId('new-tech-name-input').inputValue()).length).toBeLessThan(pasted.length);
  await settings.tab('Taller & Identidad').click();
  await settings.save();
  const stored = await storedSettings(page);
  for (const field of ['name', 'slogan', 'address', 'receipt_disclaimer', 'warranty_terms', 'thermal_printer_name']) {
    expect((stored[field] as string).length).toBeLessThan(pasted.length);
  }
  await frame.receiveDevice({ brand: 'Motorola', model: 'G84', fault: 'Pantalla', askPrint: true });
  await page.getByTestId('print-prompt-confirm-btn').click();
  await expect(page.getByTestId('thermal-receipt')).toContainText('ÑÑÑÑ');
  await expect(page.getByTestId('thermal-receipt')).toContainText('Pantalla');
  await expect(page.getByTestId('silent-print-btn')).toBeEnabled();
});

test('a technician registered in the accounts tab unlocks with their PIN, which is never in the page', async ({ page }) => {
  const { frame, settings } = await openAsAdministrator(page);
  await settings.open('header-technicians-btn');
  await expect(settings.tab('Técnicos & Usuarios')).toHaveAttribute('aria-selected', 'true');
  await settings.byTestId('new-tech-name-input').fill('Luis Romero');
  // The administrator's PIN would open this account as administrator: refused.
  await settings.byTestId('new-tech-pin-input').fill(ADMIN_PIN);
  await settings.byTestId('submit-new-tech-btn').click();
  await expect(settings.byTestId('technicians-feedback')).toHaveText('Ese PIN ya lo usa otra cuenta. Elija un PIN diferente.');
  await expect(settings.root.locator('[data-testid^="tech-item-"]')).toHaveCount(0);
  await settings.byTestId('new-tech-pin-input').fill('9582');
  await settings.byTestId('submit-new-tech-btn').click();
  await expect(settings.byTestId('technicians-feedback')).toHaveText('Técnico "Luis Romero" registrado exitosamente.');
  await expect(settings.root.locator('[data-testid^="tech-item-"]')).toHaveCount(1);
  await expect(settings.byTestId('technicians-active-count')).toHaveText('1 activo(s) / Límite: 50');
  expect(await page.content()).not.toContain('9582');
  const stored = await storedSettings(page);
  expect(JSON.stringify(stored)).not.toContain('9582');
  expect((stored.technicians as { pin: string }[])[0].pin).toMatch(/^pbkdf2:v1:600000:/);
  await settings.close();

  // Removing the account in the workshop tab's short list changes only the working copy.
  await settings.open();
  await settings.root.getByTitle('Eliminar técnico').click();
  await expect(settings.byTestId('section-technician-count')).toHaveText('0 técnicos registrados');
  await settings.close();
  expect((await storedSettings(page)).technicians).toHaveLength(1);

  await frame.lock();
  await page.keyboard.type('9582');
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  await expect(frame.roleBadge).toHaveText('TÉCNICO');
});

test('the access-control section refuses a short PIN, changes the administrator PIN and switches the lock', async ({ page }) => {
  const { frame, settings } = await openAsAdministrator(page);
  await settings.open();
  const before = await storedSettings(page);
  await settings.byTestId('admin-pin-setting').fill('123');
  await settings.byTestId('save-pins-btn').click();
  await expect(settings.byTestId('access-control-message'))
    .toHaveText('El PIN Maestro de Administrador debe tener entre 4 y 6 dígitos numéricos.');
  expect(await storedSettings(page)).toEqual(before);
  // The dialog's own save refuses it too.
  await settings.byTestId('save-settings-btn').click();
  await expect(settings.byTestId('settings-save-error')).toHaveText('El PIN Maestro de Administrador debe tener entre 4 y 6 dígitos numéricos.');
  expect(await storedSettings(page)).toEqual(before);

  await settings.byTestId('admin-pin-setting').fill('13a57');
  await expect(settings.byTestId('admin-pin-setting')).toHaveValue('1357');
  await settings.byTestId('pin-lock-toggle').uncheck();
  await settings.byTestId('save-pins-btn').click();
  await expect(settings.byTestId('access-control-confirmation')).toHaveText('¡PINs actualizados correctamente!');
  await expect(settings.byTestId('admin-pin-setting')).toHaveValue('••••');
  expect(await page.content()).not.toContain('1357');
  const saved = await storedSettings(page);
  expect(saved.pin_lock_enabled).toBe(false);
  expect(saved.admin_pin).toMatch(/^pbkdf2:v1:600000:/);
  expect(saved.admin_pin).not.toBe(before.admin_pin);
  await settings.close();

  await page.reload();
  await expect(frame.roleBadge).toHaveText('ADMIN');
  await expect(frame.lockScreen).toBeHidden();

  await settings.open();
  await settings.byTestId('pin-lock-toggle').check();
  await settings.byTestId('save-pins-btn').click();
  await expect(settings.byTestId('access-control-confirmation')).toBeVisible();
  await settings.close();
  await page.reload();
  await expect(frame.lockScreen).toBeVisible();
  await frame.tapPin('1357');
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  await expect(frame.roleBadge).toHaveText('ADMIN');
});

test('export, add an order, restore: the order is gone and every table is as exported', async ({ page }, testInfo) => {
  const { frame, settings } = await openAsAdministrator(page);
  await settings.open();
  await settings.byTestId('backup-tab-btn').click();
  await expect(settings.byTestId('backup-count-orders')).toHaveText('1');
  const exported = await databaseContents(page);
  const path = testInfo.outputPath('backup.json');
  const text = await exportBackup(page, settings, path);
  expect(text.startsWith('{\n  "formatName": "dexie",\n  "formatVersion": 1,')).toBe(true);
  await settings.close();

  await frame.receiveDevice({ brand: 'Xiaomi', model: 'Redmi 12', fault: 'Falla posterior al respaldo', askPrint: false });
  await expect(frame.orderForm).toBeHidden();
  await settings.open();
  await settings.byTestId('backup-tab-btn').click();
  await expect(settings.byTestId('backup-count-orders')).toHaveText('2');

  // Cancelling the confirmation changes nothing.
  await settings.choose('backup-file-input', path);
  await page.getByTestId('cancel-restore-btn').click();
  await expect(page.getByTestId('restore-warning-modal')).toBeHidden();
  await expect(settings.byTestId('backup-count-orders')).toHaveText('2');

  // Choosing the same file again opens the confirmation again.
  await settings.choose('backup-file-input', path);
  const modal = page.getByTestId('restore-warning-modal');
  await expect(modal).toContainText('¿Confirmar Restauración de Base de Datos?');
  await expect(modal).toContainText(`backup.json (${(Buffer.byteLength(text) / 1024).toFixed(1)} KB)`);
  await page.getByTestId('confirm-restore-btn').click();
  await expect(settings.byTestId('backup-success-alert')).toHaveText('Base de datos restaurada exitosamente desde backup.json');
  await expect(settings.byTestId('backup-count-orders')).toHaveText('1');
  expect(await databaseContents(page)).toBe(exported);
});

test('the screen under the dialog shows the restored records once the dialog closes', async ({ page }, testInfo) => {
  const { settings } = await openAsAdministrator(page);
  const inventory = new InventoryPage(page);
  await inventory.open();
  const exportedRows = await inventory.rows.count();
  await settings.open();
  await settings.byTestId('backup-tab-btn').click();
  const path = testInfo.outputPath('backup.json');
  await exportBackup(page, settings, path);
  await settings.close();

  await inventory.byTestId('new-part-modal-btn').click();
  await inventory.field('Nombre / Descripción Completa *').fill('Flex de carga posterior al respaldo');
  await inventory.save();
  await expect(inventory.row('Flex de carga posterior al respaldo')).toHaveCount(1);

  await settings.open();
  await settings.byTestId('backup-tab-btn').click();
  await restore(settings, path);
  await expect(settings.byTestId('backup-success-alert')).toHaveText('Base de datos restaurada exitosamente desde backup.json');
  await settings.close();
  await expect(inventory.row('Flex de carga posterior al respaldo')).toHaveCount(0);
  await expect(inventory.rows).toHaveCount(exportedRows);
});

test('a damaged or foreign backup changes nothing and the page stays alive', async ({ page }, testInfo) => {
  const { settings } = await openAsAdministrator(page);
  await settings.open();
  await settings.byTestId('backup-tab-btn').click();
  const text = await exportBackup(page, settings, testInfo.outputPath('backup.json'));
  const before = await databaseContents(page);
  const edited = (change: (file: any) => void) => {
    const file = JSON.parse(text);
    change(file);
    return JSON.stringify(file);
  };
  const cases: [string, string][] = [
    [text.slice(0, Math.floor(text.length * 0.6)), 'Error al restaurar la base de datos: El archivo no contiene un JSON válido (está dañado o incompleto).'],
    [edited((f) => { f.data.databaseVersion = 1; }),
      'Error al restaurar la base de datos: Database version differs. Current database is in version 2 but export is 1'],
    [edited((f) => { f.data.databaseName = 'OtraDB'; }),
      'Error al restaurar la base de datos: Name differs. Current database name is QuintavelloroDB but export is OtraDB'],
    [JSON.stringify({ name: 'Taller', admin_pin: '' }), 'Error al restaurar la base de datos: Given file is not a dexie export'],
    // Rows of every table are written before this table is refused: all of it is undone.
    [edited((f) => {
      f.data.tables.push({ name: 'usuarios', schema: 'id', rowCount: 1 });
      f.data.data.push({ tableName: 'usuarios', inbound: true, rows: [{ id: 'u1' }] });
    }), 'Error al restaurar la base de datos: Table usuarios does not exist'],
    [edited((f) => { f.data.data.find((t: any) => t.rows.length > 0).rows[0].$types = { id: 'sinTipo' }; }),
      'Error al restaurar la base de datos: El respaldo está dañado: sus registros no se pudieron escribir. La base de datos no se modificó.'],
    [edited((f) => { f.data.data.find((t: any) => t.rows.length > 0).rows[0].$types = { no_existe: 'undef' }; }),
      'Error al restaurar la base de datos: El respaldo está dañado: los registros de la tabla work_orders no son válidos.'],
    [text.replace('"id": "workshop_default"', '"id": "workshop_default", "__proto__": {"polluted": true}'),
      'Error al restaurar la base de datos: El respaldo contiene claves no permitidas (__proto__, constructor o prototype).'],
  ];
  for (const [content, message] of cases) {
    await restore(settings, { name: 'respaldo.json', mimeType: 'application/json', buffer: Buffer.from(content) });
    await expect(settings.byTestId('backup-error-alert')).toHaveText(message);
    expect(await databaseContents(page)).toBe(before);
  }
  expect(await page.evaluate(() => ({} as Record<string, unknown>).polluted)).toBeUndefined();
  // Still answering: the counts refresh and the tabs switch.
  await settings.byTestId('refresh-counts-btn').click();
  await expect(settings.byTestId('backup-count-orders')).toHaveText('1');
  await settings.tab('Taller & Identidad').click();
  await expect(settings.field('Nombre Comercial del Taller *')).toHaveValue('Taller Prueba');
});

test('backups written by the export facility and by this program restore', async ({ page }) => {
  const { settings } = await openAsAdministrator(page);
  await settings.open();
  await settings.byTestId('backup-tab-btn').click();
  for (const name of ['facility-export.json', 'app-export.json']) {
    const path = `tests/fixtures/backup/${name}`;
    const file = JSON.parse(readFileSync(path, 'utf8'));
    await restore(settings, path);
    await expect(settings.byTestId('backup-success-alert')).toHaveText(`Base de datos restaurada exitosamente desde ${name}`);
    const rows = (table: string) => String(file.data.tables.find((t: { name: string }) => t.name === table).rowCount);
    await expect(settings.byTestId('backup-count-orders')).toHaveText(rows('work_orders'));
    await expect(settings.byTestId('backup-count-customers')).toHaveText(rows('customers'));
    await expect(settings.byTestId('backup-count-movements')).toHaveText(rows('cash_movements'));
    const restored = JSON.parse(await databaseContents(page));
    for (const table of file.data.tables) expect([table.name, restored[table.name].length]).toEqual([table.name, table.rowCount]);
  }
  // The restored identity is what the workshop tab now shows.
  await settings.tab('Taller & Identidad').click();
  const restoredName = (await storedSettings(page)).name as string;
  await expect(settings.field('Nombre Comercial del Taller *')).toHaveValue(restoredName);
});

test('the logo must be an image of at most 2 MB; a good one reaches the header', async ({ page }, testInfo) => {
  const { settings } = await openAsAdministrator(page);
  await settings.open();
  const alerts: string[] = [];
  page.on('dialog', (dialog) => {
    alerts.push(dialog.message());
    void dialog.accept();
  });
  await settings.choose('logo-file-input', { name: 'logo.png', mimeType: 'image/png', buffer: Buffer.from('esto no es una imagen') });
  const big = testInfo.outputPath('grande.png');
  writeFileSync(big, Buffer.concat([PNG_1X1, Buffer.alloc(50 * 1024 * 1024)]));
  await settings.choose('logo-file-input', big);
  await expect.poll(() => alerts).toEqual(['El archivo no es una imagen válida (PNG, JPG, WEBP o SVG).', 'El archivo no debe exceder los 2MB de tamaño.']);
  await expect(settings.root.getByText('Sin Logo')).toBeVisible();

  await settings.choose('logo-file-input', { name: 'logo.bin', mimeType: 'application/octet-stream', buffer: PNG_1X1 });
  await expect(settings.byTestId('settings-logo-preview')).toHaveAttribute('src', `data:image/png;base64,${PNG_1X1.toString('base64')}`);
  await settings.save();
  await expect(page.getByTestId('workshop-header-logo')).toHaveAttribute('src', /^data:image\/png;base64,/);
  const stored = await storedSettings(page);
  expect(stored.logo).toBe(stored.logo_url);
});

test('the printer tab outside the host: sample printers, width, cut and the simulated test ticket', async ({ page }) => {
  const { settings } = await openAsAdministrator(page);
  await settings.open();
  // An edit on the workshop tab with an empty e-mail is saved from the printer tab too.
  await settings.field('Nombre Comercial del Taller *').fill('Taller Impresora');
  await settings.field('Correo Electrónico').fill('');
  await settings.tab('Impresora Térmica POS').click();
  await expect(settings.byTestId('printer-mode-badge')).toHaveText('Modo Vista Previa Web');
  const options = settings.byTestId('printer-select').locator('option');
  await expect(options).toHaveText(['(Impresora predeterminada de Windows)', 'Impresora Térmica Predeterminada ★ (Predeterminada del Sistema)',
    'POS-58 Series', 'POS-80 Series', 'EPSON TM-T20']);
  await expect(settings.byTestId('ticket-width-80mm')).toHaveAttribute('aria-pressed', 'true');
  await expect(settings.byTestId('auto-cut-toggle')).toBeChecked();

  await settings.byTestId('printer-select').selectOption('POS-58 Series');
  await expect(settings.byTestId('printer-name-input')).toHaveValue('POS-58 Series');
  await settings.byTestId('ticket-width-58mm').click();
  await settings.byTestId('auto-cut-toggle').uncheck();
  await settings.byTestId('test-print-btn').click();
  await expect(settings.byTestId('printer-test-message-text')).toHaveText('[Simulación Navegador] Ticket de prueba enviado a POS-58 Series (58mm)');

  await settings.byTestId('printer-name-input').fill('\\\\CAJA\\TERMICA ');
  await expect(settings.byTestId('printer-select')).not.toHaveValue('POS-58 Series');
  await settings.byTestId('save-printer-settings-btn').click();
  await expect(settings.root).toBeHidden();
  const stored = await storedSettings(page);
  expect([stored.thermal_printer_name, stored.ticket_width, stored.auto_cut, stored.name, stored.email])
    .toEqual(['\\\\CAJA\\TERMICA ', '58mm', false, 'Taller Impresora', '']);

  // Cancel drops what was not saved.
  await settings.open('header-printer-btn');
  await settings.byTestId('ticket-width-80mm').click();
  await settings.root.getByRole('button', { name: 'Cancelar' }).click();
  expect((await storedSettings(page)).ticket_width).toBe('58mm');
});
