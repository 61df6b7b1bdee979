// Following orders after intake through the real application: the order list and its status
// workflow, delivery payment, warranty re-entry, the A4 sheet, the catalogue and the global search.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { openAsAdministrator, readTables } from './pages/database';

const DAY = 86_400_000;
const iso = (msAgo: number) => new Date(Date.now() - msAgo).toISOString();

function order(id: string, number: string, changes: Record<string, unknown> = {}) {
  return {
    id, order_number: number, customer_id: 'cust_e2e', brand: 'Samsung', model: 'Galaxy A54', exact_model: 'SM-A546B', color: 'Negro',
    imei_or_serial: '', security_type: 'NONE', reported_issue: 'No carga', technical_diagnosis: '', internal_notes: '', status: 'RECEIVED',
    checklist: {}, accessories: {}, used_parts: [], labor_price: 50, parts_total: 0, discount: 0, total_price: 50, advance_payment: 37.5,
    remaining_balance: 12.5, assigned_technician: 'Técnico Master', warranty_days: 30, created_at: iso(10 * DAY), updated_at: iso(10 * DAY),
    synced: false, ...changes,
  };
}

const customer = { id: 'cust_e2e', name: 'Lucía Fernández', phone: '0414-5551234', document_id: 'V-777', created_at: iso(20 * DAY) };
const part = (id: string, name: string, stock: number) => ({
  id, sku: id.toUpperCase(), name, category: 'SCREEN', compatible_models: [], cost_price: 20, sale_price: 45, stock, min_stock: 1,
  synced: false, updated_at: iso(30 * DAY),
});

/** Page model of the ORDERS screen. */
class OrderList {
  constructor(readonly page: Page) {}
  async open() {
    await this.page.getByRole('tab', { name: 'Órdenes de Reparación' }).click();
    await expect(this.page.getByText('Módulo de Órdenes de Reparación & Trazabilidad')).toBeVisible();
  }
  row(orderNumber: string): Locator {
    return this.page.getByRole('row').filter({ hasText: orderNumber });
  }
  status(orderNumber: string): Locator {
    return this.row(orderNumber).getByRole('combobox');
  }
  prompt(): Locator {
    return this.page.getByRole('dialog').filter({ has: this.page.getByTestId('print-prompt-title') });
  }
}

let pageErrors: string[];
test.beforeEach(({ page }) => {
  pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
});
test.afterEach(() => expect(pageErrors).toEqual([]));

test('delivering collects the balance once (a failed write, nothing at all), and a second delivery keeps the first time', async ({ page }) => {
  await openAsAdministrator(page, { customers: [customer], work_orders: [order('wo_e2e_1', 'OT-2026-0101', { status: 'READY' })] });
  const list = new OrderList(page);
  await list.open();
  await expect(list.row('OT-2026-0101')).toContainText('$12.50');
  await expect(list.row('OT-2026-0101')).toContainText('Total: $50.00');

  // A write that fails leaves nothing behind and says so.
  await page.evaluate(() => {
    const original = IDBObjectStore.prototype.put;
    (window as unknown as { restorePut: () => void }).restorePut = () => { IDBObjectStore.prototype.put = original; };
    IDBObjectStore.prototype.put = function (this: IDBObjectStore, ...args: Parameters<IDBObjectStore['put']>) {
      if (this.name === 'work_orders') throw new DOMException('Disco lleno', 'QuotaExceededError');
      return original.apply(this, args);
    };
  });
  await list.status('OT-2026-0101').selectOption({ label: 'Entregado' });
  await expect(page.getByRole('alert')).toContainText('No se pudo cambiar el estado de la orden OT-2026-0101');
  await expect(page.getByRole('alert')).toContainText('No se guardó ningún cambio');
  await expect(list.status('OT-2026-0101')).toHaveValue('READY');
  await expect(list.prompt()).toHaveCount(0);
  const untouched = await readTables(page, ['cash_movements', 'sync_queue']);
  expect(untouched.cash_movements.filter((m) => m.reference_order_id === 'wo_e2e_1')).toEqual([]);
  expect(untouched.sync_queue).toEqual([]);
  await page.evaluate(() => (window as unknown as { restorePut: () => void }).restorePut());

  await list.status('OT-2026-0101').selectOption({ label: 'Entregado' });
  const prompt = list.prompt();
  await expect(prompt).toContainText('Comprobante de Entrega de Dispositivo');
  await expect(prompt).toContainText('Orden #OT-2026-0101');
  await expect(prompt).toContainText('Dispositivo: Samsung Galaxy A54 • Cliente: Lucía Fernández • Saldo: $0.00');
  await page.getByTestId('print-prompt-skip-btn').click();
  await expect(list.row('OT-2026-0101')).toContainText('Pagado');
  await expect(list.page.getByRole('button', { name: 'Entregado (1)' })).toBeVisible();

  const first = await readTables(page, ['work_orders', 'cash_movements', 'sync_queue']);
  const delivered = first.work_orders.find((o) => o.id === 'wo_e2e_1')!;
  expect(delivered).toMatchObject({ status: 'DELIVERED', remaining_balance: 0 });
  expect(first.cash_movements.filter((m) => m.reference_order_id === 'wo_e2e_1')).toEqual([expect.objectContaining({
    type: 'REPAIR_PAYMENT', amount: 12.5, payment_method: 'CASH', description: 'Cobro entrega orden OT-2026-0101 (Samsung Galaxy A54)',
  })]);
  const movementId = first.cash_movements.find((m) => m.reference_order_id === 'wo_e2e_1')!.id;
  expect(first.sync_queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([['cash_movements', 'CREATE', movementId], ['work_orders', 'UPDATE', 'wo_e2e_1']]);
  expect(first.sync_queue[0].data).toEqual({ type: 'REPAIR_PAYMENT', amount: 12.5, payment_method: 'CASH', reference_order_id: 'wo_e2e_1' });

  // Back to ready and delivered again: the first delivery time stays, nothing more is collected.
  await list.status('OT-2026-0101').selectOption({ label: 'Listo para Entrega' });
  await expect(list.status('OT-2026-0101')).toHaveValue('READY');
  await list.status('OT-2026-0101').selectOption({ label: 'Entregado' });
  await expect(prompt).toContainText('Saldo: $0.00');
  await page.getByTestId('print-prompt-confirm-btn').click();
  await expect(page.getByTestId('thermal-receipt')).toContainText('OT-2026-0101');
  await page.getByTestId('close-receipt-btn').click();

  const second = await readTables(page, ['work_orders', 'cash_movements']);
  expect(second.work_orders.find((o) => o.id === 'wo_e2e_1')!.delivered_at).toBe(delivered.delivered_at);
  expect(second.cash_movements.filter((m) => m.reference_order_id === 'wo_e2e_1')).toHaveLength(1);
});

test('a warranty claim with two parts takes stock, queues items then the order and changes no money', async ({ page }) => {
  await openAsAdministrator(page, {
    customers: [customer],
    work_orders: [order('wo_e2e_2', 'OT-2026-0102', { status: 'DELIVERED', remaining_balance: 0, delivered_at: iso(3 * DAY) })],
    inventory: [part('part_e2e_1', 'Pantalla A54', 3), part('part_e2e_2', 'Flex de carga A54', 1)],
  });
  const list = new OrderList(page);
  await list.open();
  await page.locator('[data-testid="process-warranty-btn"][data-order-id="wo_e2e_2"]').click();
  const modal = page.getByTestId('warranty-claim-modal');
  await expect(modal).toContainText('Garantía Vigente (27 días restantes)');
  await expect(modal).toContainText('Lucía Fernández');

  await page.getByTestId('submit-warranty-claim-btn').click();
  await expect(page.getByTestId('warranty-error-alert')).toHaveText('Por favor ingrese la falla reportada por el cliente en garantía.');
  await page.getByTestId('warranty-reason-input').fill('Táctil con toques fantasma');
  await expect(page.getByTestId('warranty-error-alert')).toHaveCount(0);
  await page.getByTestId('warranty-notes-input').fill('sin golpes');

  await expect(page.getByTestId('add-warranty-part-btn')).toBeDisabled();
  await page.getByTestId('warranty-part-select').selectOption('part_e2e_1');
  await page.getByTestId('add-warranty-part-btn').click();
  await page.getByTestId('warranty-part-select').selectOption('part_e2e_1');
  await page.getByTestId('add-warranty-part-btn').click();
  await page.getByTestId('warranty-part-select').selectOption('part_e2e_2');
  await page.getByTestId('add-warranty-part-btn').click();
  // The flex has one in stock: a second one is refused.
  const alerts: string[] = [];
  page.once('dialog', (dialog) => { alerts.push(dialog.message()); void dialog.accept(); });
  await page.getByTestId('warranty-part-select').selectOption('part_e2e_2');
  await page.getByTestId('add-warranty-part-btn').click();
  await expect.poll(() => alerts).toEqual(['No hay más stock disponible para este repuesto.']);
  await expect(modal).toContainText('x2');
  await expect(modal).toContainText('Costo Taller: $40.00');

  await page.getByTestId('submit-warranty-claim-btn').click();
  await expect(modal).toHaveCount(0);
  await expect(list.status('OT-2026-0102')).toHaveValue('WARRANTY_REWORK');
  await expect(list.status('OT-2026-0102').locator('option:checked')).toHaveText('Ingreso por Garantía');
  await expect(page.locator('[data-testid="process-warranty-btn"][data-order-id="wo_e2e_2"]')).toHaveCount(0);

  const tables = await readTables(page, ['work_orders', 'inventory', 'sync_queue', 'cash_movements']);
  expect(tables.inventory.filter((i) => String(i.id).startsWith('part_e2e')).map((i) => [i.id, i.stock])).toEqual([['part_e2e_1', 1], ['part_e2e_2', 0]]);
  expect(tables.sync_queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([
    ['inventory', 'UPDATE', 'part_e2e_1'], ['inventory', 'UPDATE', 'part_e2e_2'], ['work_orders', 'UPDATE', 'wo_e2e_2'],
  ]);
  const reworked = tables.work_orders.find((o) => o.id === 'wo_e2e_2')!;
  expect(reworked).toMatchObject({ status: 'WARRANTY_REWORK', total_price: 50, remaining_balance: 0, warranty_claim_reason: 'Táctil con toques fantasma' });
  expect(String(reworked.internal_notes)).toMatch(/^\[GARANTÍA [\d/]+\]: Táctil con toques fantasma — Obs: sin golpes$/);
  expect(tables.cash_movements.filter((m) => m.reference_order_id === 'wo_e2e_2')).toEqual([]);
});

test('a failed status change is reported until another order is acted on', async ({ page }) => {
  await openAsAdministrator(page, { customers: [customer], work_orders: [order('wo_e2e_7', 'OT-2026-0107'), order('wo_e2e_8', 'OT-2026-0108')] });
  const list = new OrderList(page);
  await list.open();
  await page.evaluate(() => {
    const original = IDBObjectStore.prototype.put;
    IDBObjectStore.prototype.put = function (this: IDBObjectStore, ...args: Parameters<IDBObjectStore['put']>) {
      if (this.name === 'work_orders') throw new DOMException('Disco lleno', 'QuotaExceededError');
      return original.apply(this, args);
    };
  });
  await list.status('OT-2026-0107').selectOption({ label: 'Listo para Entrega' });
  const line = page.getByRole('alert').filter({ hasText: 'No se pudo cambiar el estado de la orden OT-2026-0107' });
  await expect(line).toBeVisible();
  // Working on the same order keeps the line; acting on another one removes it.
  await list.row('OT-2026-0107').getByRole('button', { name: 'Imprimir hoja técnica A4' }).click();
  await page.getByTestId('close-sheet-btn').click();
  await expect(line).toBeVisible();
  await list.row('OT-2026-0108').getByRole('button', { name: 'Imprimir hoja técnica A4' }).click();
  await page.getByTestId('close-sheet-btn').click();
  await expect(line).toHaveCount(0);
});

test('the A4 sheet prints through the print dialog, alone on the page', async ({ page }) => {
  await openAsAdministrator(page, { customers: [customer], work_orders: [order('wo_e2e_3', 'OT-2026-0103', {
    security_type: 'PATTERN', security_pattern: [1, 5, 9], checklist: { front_glass: 'DAMAGED', touch_panel: 'OK', notes: 'rayado' } })] });
  const list = new OrderList(page);
  await list.open();
  await list.row('OT-2026-0103').getByRole('button', { name: 'Imprimir hoja técnica A4' }).click();
  const sheet = page.getByRole('dialog', { name: 'Hoja de Servicio Técnico (A4 / Carta)' });
  await expect(sheet).toContainText('Orden OT-2026-0103');
  await expect(sheet).toContainText('Patrón [1-5-9]');
  await expect(sheet).toContainText('Nombre: Lucía Fernández');
  await expect(sheet.getByText('✗ DAÑADO')).toHaveClass(/text-red-/);

  await page.emulateMedia({ media: 'print' });
  await expect(page.locator('#service-sheet-page')).toBeVisible();
  // Every block of the sheet reaches the paper: its head (workshop, number, date, status) and its signatures.
  for (const text of ['ORDEN DE TRABAJO TÉCNICO', 'OT-2026-0103', 'Fecha Ingreso:', 'ESTADO: ', 'DATOS DEL CLIENTE', 'Firma del Cliente', 'Técnico Receptor']) {
    await expect(page.locator('#service-sheet-page').getByText(text, { exact: false }).first()).toBeVisible();
  }
  const printed = (await page.locator('#service-sheet-page').textContent()) ?? '';
  expect(printed.indexOf('ORDEN DE TRABAJO TÉCNICO')).toBeLessThan(printed.indexOf('DATOS DEL CLIENTE'));
  expect(printed.indexOf('Firma del Cliente')).toBeGreaterThan(printed.indexOf('SALDO A CANCELAR'));
  await expect(page.locator('header').filter({ has: page.getByTestId('workshop-header-logo') })).toBeHidden();
  await expect(page.getByTestId('workshop-header-logo')).toBeHidden();
  await expect(page.getByTestId('close-sheet-btn')).toBeHidden();
  await expect(page.getByText('Módulo de Órdenes de Reparación & Trazabilidad')).toBeHidden();
  await page.emulateMedia({ media: 'screen' });

  await page.evaluate(() => {
    (window as unknown as { printCalls: number }).printCalls = 0;
    window.print = () => { (window as unknown as { printCalls: number }).printCalls += 1; };
  });
  await sheet.getByRole('button', { name: 'Imprimir Hoja' }).click();
  expect(await page.evaluate(() => (window as unknown as { printCalls: number }).printCalls)).toBe(1);
  await expect(sheet).toHaveCount(0, { timeout: 5_000 });
});

test('an order edited from the list keeps its number and queues an update', async ({ page }) => {
  await openAsAdministrator(page, { customers: [customer], work_orders: [order('wo_e2e_4', 'OT-2026-0104')] });
  const list = new OrderList(page);
  await list.open();
  await list.row('OT-2026-0104').getByRole('button', { name: 'Editar orden' }).click();
  const form = page.getByTestId('work-order-form');
  await expect(form).toContainText('Modificar Orden OT-2026-0104');
  await form.getByLabel('IMEI o Número de Serie', { exact: true }).fill('R58N12ABCDE');
  await form.getByLabel('Preguntar si deseo imprimir ticket térmico al guardar').setChecked(false);
  await form.getByRole('button', { name: 'Actualizar Orden' }).click();
  await expect(form).toHaveCount(0);

  const tables = await readTables(page, ['work_orders', 'sync_queue']);
  expect(tables.work_orders.filter((o) => o.order_number === 'OT-2026-0104').map((o) => [o.id, o.imei_or_serial])).toEqual([['wo_e2e_4', 'R58N12ABCDE']]);
  expect(tables.sync_queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([['work_orders', 'UPDATE', 'wo_e2e_4']]);
  // The list shows the change, and finds it by the serial typed in lower case.
  await page.getByPlaceholder(/^Buscar por número de orden/).fill('r58n12');
  await expect(page.getByRole('row')).toHaveCount(2);
  await expect(list.row('OT-2026-0104')).toBeVisible();
});

test('orders with missing or odd fields show with their fall-backs', async ({ page }) => {
  await openAsAdministrator(page, { work_orders: [
    { id: 'wo_e2e_5', order_number: 'OT-2026-0105', status: 'EN_ESPERA', created_at: iso(DAY), customer_id: 'cust_gone' },
    { id: 'wo_e2e_6', order_number: 'OT-2026-0106', status: 'DELIVERED', customer_id: null, remaining_balance: null, total_price: null, updated_at: iso(2 * DAY) },
  ] });
  const list = new OrderList(page);
  await list.open();
  for (const number of ['OT-2026-0105', 'OT-2026-0106']) {
    await expect(list.row(number)).toContainText('Cliente Mostrador');
    await expect(list.row(number)).toContainText('Sin número');
    await expect(list.row(number)).toContainText('Pagado');
    await expect(list.row(number)).toContainText('Total: $0.00');
  }
  await expect(list.status('OT-2026-0105').locator('option:checked')).toHaveText('Recibido');
  // Delivered without a delivery time: the warranty counts from its last change.
  await expect(page.locator('[data-testid="process-warranty-btn"][data-order-id="wo_e2e_6"]')).toBeVisible();
  await page.getByRole('button', { name: /^Todas \(\d+\)$/ }).click();
  await page.getByPlaceholder(/^Buscar por número de orden/).fill('x'.repeat(10_000));
  await expect(page.getByText('No hay órdenes de servicio con los criterios seleccionados')).toBeVisible();
});

test('the catalogue chip Xiaomi excludes Redmi and POCO, and "Crear Orden" fills the intake form', async ({ page }) => {
  await openAsAdministrator(page);
  await page.getByRole('tab', { name: 'Catálogo de Dispositivos' }).click();
  await expect(page.getByText('Mostrando 100 modelos', { exact: true })).toBeVisible();
  await page.getByRole('button', { name: 'Xiaomi', exact: true }).click();
  await expect(page.getByText(/^Mostrando \d+ modelos de Xiaomi$/)).toBeVisible();
  const brands = await page.getByRole('article').evaluateAll((cards) => [...new Set(cards.map((card) => card.querySelector('span')?.textContent))]);
  expect(brands).toEqual(['Xiaomi']);

  await page.getByRole('button', { name: 'TODAS', exact: true }).click();
  await page.getByPlaceholder(/^Buscar por marca, modelo comercial/).fill('a54 galaxy');
  const card = page.getByRole('article').filter({ hasText: 'SM-A546B' }).first();
  const name = await card.locator('p').first().textContent();
  await card.getByRole('button', { name: 'Crear Orden' }).click();
  const form = page.getByTestId('work-order-form');
  await expect(form.getByLabel('Marca', { exact: true })).toHaveValue('Samsung');
  await expect(form.getByLabel('Modelo Comercial', { exact: true })).toHaveValue(name!);
  await expect(form.getByLabel('Modelo Exacto Fabricante', { exact: true })).toHaveValue(/^SM-A546B/);
});

test('global search finds an order by IMEI and opens it; picks and keys close it', async ({ page }) => {
  await openAsAdministrator(page, { customers: [customer], work_orders: [
    order('wo_e2e_7', 'OT-2026-0107', { imei_or_serial: '356789012345678', reported_issue: 'Pantalla rota' }),
  ] });
  await page.getByRole('button', { name: /Buscar OT, cliente, DNI/ }).click();
  const palette = page.getByRole('dialog', { name: 'Búsqueda global' });
  const input = page.getByPlaceholder('Búsqueda global instantánea: Órdenes, Clientes, Repuestos o Catálogo...');
  await expect(input).toBeFocused();
  await expect(page.getByText('Escribe el número de orden, cliente, IMEI, repuesto o modelo para buscar en todo el sistema.')).toBeVisible();

  await input.fill('   ');
  await expect(page.getByText('No se encontraron coincidencias para "   "')).toBeVisible();
  await input.fill('.*[(');
  await expect(page.getByText('No se encontraron coincidencias para ".*[("')).toBeVisible();
  await input.fill('lucía');
  await expect(palette.getByText('Clientes (1)')).toBeVisible();
  await input.fill('56789012345');
  await expect(palette.getByText('Órdenes de Trabajo (1)')).toBeVisible();
  await expect(palette.getByText('Clientes (1)')).toHaveCount(0);
  await palette.getByRole('button', { name: /OT-2026-0107/ }).click();
  await expect(page.getByTestId('work-order-form')).toContainText('Modificar Orden OT-2026-0107');
  await page.getByTestId('work-order-form').getByTitle('Cerrar').click();

  // Escape closes it; a picked customer only closes it.
  await page.getByRole('button', { name: /Buscar OT, cliente, DNI/ }).click();
  await input.fill('V-777');
  await palette.getByRole('button', { name: /Lucía Fernández/ }).click();
  await expect(input).toHaveCount(0);
  await expect(page.getByTestId('work-order-form')).toHaveCount(0);
  await page.getByRole('button', { name: /Buscar OT, cliente, DNI/ }).click();
  await page.keyboard.press('Escape');
  await expect(input).toHaveCount(0);
});
