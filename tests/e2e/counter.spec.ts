// The counter and the till through the real application: a scanned and clicked sale, an expense.
import { expect, test, type Page } from '@playwright/test';
import { openAsAdministrator, putRecords, readTables, type Row } from './pages/database';
import { FramePage } from './pages/frame';
import { scanCode, typeWithGaps } from './pages/keyboardWedge';

const part = (id: string, changes: Row): Row => ({
  id, sku: id.toUpperCase(), name: id, category: 'ACCESSORY', compatible_models: [], cost_price: 1, sale_price: 1,
  stock: 1, min_stock: 0, synced: true, updated_at: '2026-01-01T00:00:00.000Z', ...changes,
});

const CABLE = part('p_cable', { sku: 'CAB-USB-C', barcode: '7501000000017', name: 'Cable USB-C', sale_price: 12.5, stock: 5 });
const GLASS = part('p_glass', { sku: 'MICA-09', name: 'Mica templada', sale_price: 5, stock: 2, category: 'SCREEN' });

async function openCounter(page: Page, time?: Date) {
  if (time) await page.clock.install({ time });
  await openAsAdministrator(page);
  await putRecords(page, { inventory: [CABLE, GLASS] });
  await page.getByTestId('tab-pos').click();
  await expect(page.getByTestId('scanner-status-pos')).toHaveText('Lector Láser Activo');
  await expect(page.getByTestId('pos-part-p_glass')).toBeVisible();
}

/** Accepts every message box of the page and keeps its text. */
function acceptDialogs(page: Page): string[] {
  const messages: string[] = [];
  page.on('dialog', (dialog) => {
    messages.push(dialog.message());
    void dialog.accept();
  });
  return messages;
}


test('a scanned and a clicked part sell as two lines: stock lowered, one movement, one queue entry', async ({ page }) => {
  const alerts = acceptDialogs(page);
  await openCounter(page);
  const notice = page.getByTestId('pos-scan-notification');

  await scanCode(page, 'NO-SUCH-CODE');
  await expect(notice).toHaveText('Código no encontrado: NO-SUCH-CODE');
  await scanCode(page, '7501000000017');
  await expect(notice).toHaveText('Escaneado: Cable USB-C (+1 al carrito)');
  await page.getByTestId('pos-part-p_glass').click();
  await page.getByTestId('pos-part-p_glass').click();
  // The third click is one more than the stock.
  await page.getByTestId('pos-part-p_glass').click();
  await expect.poll(() => alerts).toEqual(['No hay más unidades en stock disponibles']);
  // Typing into the search field is no scan: the code is only searched.
  await page.getByTestId('pos-search').click();
  await typeWithGaps(page, 'cab-usb', 120);
  await expect(page.locator('[data-testid^="pos-part-"]')).toHaveCount(1);
  await page.getByTestId('pos-part-p_cable').click();

  await expect(page.getByTestId('pos-cart-line-p_cable').getByTestId('pos-cart-quantity')).toHaveText('2');
  await expect(page.getByTestId('pos-cart-line-p_glass').getByTestId('pos-cart-quantity')).toHaveText('2');
  await expect(page.getByTestId('pos-total')).toHaveText('$35.00');
  await page.getByTestId('pos-tendered').fill('50');
  await expect(page.getByTestId('pos-change')).toHaveText('Cambio: $15.00');
  await page.getByRole('button', { name: 'Transferencia' }).click();
  await expect(page.getByTestId('pos-change')).toBeHidden();

  await page.getByRole('button', { name: 'Cobrar & Emitir Ticket' }).click();
  const receipt = page.getByTestId('pos-receipt-modal');
  await expect(receipt).toContainText('¡Venta Registrada con Éxito!');
  await expect(receipt).toContainText('Cliente: Cliente Mostrador');
  await expect(receipt).toContainText('TRANSFER');
  await expect(page.getByTestId('pos-receipt-total')).toHaveText('$35.00');
  await expect(page.getByText('El carrito está vacío.', { exact: false })).toBeVisible();

  const tables = await readTables(page, ['inventory', 'cash_movements', 'sync_queue']);
  const stock = Object.fromEntries(tables.inventory.map((row) => [row.id, row.stock]));
  expect([stock.p_cable, stock.p_glass]).toEqual([3, 0]);
  expect(tables.cash_movements).toHaveLength(1);
  const [movement] = tables.cash_movements;
  expect(movement).toMatchObject({ type: 'DIRECT_SALE', amount: 35, payment_method: 'TRANSFER',
    description: 'Venta mostrador: 2x Cable USB-C, 2x Mica templada' });
  const saleId = String(movement.reference_sale_id);
  await expect(receipt).toContainText(`Folio: ${saleId}`);
  const queued = tables.sync_queue.filter((entry) => entry.entity !== 'settings');
  expect(queued.map((entry) => [entry.entity, entry.action, entry.record_id])).toEqual([['cash_movements', 'CREATE', saleId]]);
  expect(queued[0].data).toEqual({
    items: [
      { part_id: 'p_cable', quantity: 2, unit_price: 12.5, name: 'Cable USB-C' },
      { part_id: 'p_glass', quantity: 2, unit_price: 5, name: 'Mica templada' },
    ],
    total: 35, payment_method: 'TRANSFER', customer_name: '',
  });

  // Printing outside the host asks for the browser's print dialog; the receipt then closes by itself.
  await page.evaluate(() => { window.print = () => {}; });
  await page.getByTestId('pos-print-ticket-btn').click();
  await expect(page.getByTestId('pos-print-message')).toHaveText('Vista previa de ticket de venta activada en el navegador.');
  await expect(receipt).toBeHidden();
  await page.getByTestId('pos-search').fill('');
  await expect(page.getByTestId('pos-part-p_glass')).toContainText('Stock: 0');
});

test('a code scanned while the terminal is locked reaches no cart beneath the lock screen', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Bloqueo', adminPin: '4826' });
  await putRecords(page, { inventory: [CABLE, GLASS] });
  await page.getByTestId('tab-pos').click();
  await expect(page.getByTestId('pos-part-p_cable')).toBeVisible();

  await frame.lock();
  await scanCode(page, 'CAB-USB-C');
  await frame.tapPin('4826');
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  // The database answers in order: once this scan is in the cart, the one made behind the lock would be too.
  await scanCode(page, 'MICA-09');
  await expect(page.getByTestId('pos-cart-line-p_glass')).toBeVisible();
  await expect(page.getByTestId('pos-cart-line-p_cable')).toHaveCount(0);
});

test('an expense is recorded as a cash outgoing and queued', async ({ page }) => {
  const alerts = acceptDialogs(page);
  await openCounter(page);
  await page.getByRole('button', { name: 'Registrar Gasto de Caja' }).click();
  const form = page.getByTestId('pos-expense-modal');
  await page.getByTestId('pos-expense-amount').fill('12,555');
  await page.getByTestId('pos-expense-concept').fill('  Flete  ');
  await form.getByRole('button', { name: 'Confirmar Salida' }).click();
  // An amount of three decimals is stopped by the field, saying why, before anything is stored.
  expect(await page.getByTestId('pos-expense-amount').evaluate((input: HTMLInputElement) => input.validationMessage))
    .toBe('El importe admite como máximo dos decimales');
  expect((await readTables(page, ['cash_movements'])).cash_movements).toEqual([]);

  await page.getByTestId('pos-expense-amount').fill('12.5');
  await form.getByRole('button', { name: 'Confirmar Salida' }).click();
  await expect.poll(() => alerts).toEqual(['Gasto de $12.50 registrado correctamente en caja.']);
  await expect(form).toBeHidden();

  const tables = await readTables(page, ['cash_movements', 'sync_queue']);
  expect(tables.cash_movements).toEqual([expect.objectContaining({ type: 'EXPENSE', amount: 12.5, payment_method: 'CASH', description: 'Flete' })]);
  const queued = tables.sync_queue.filter((entry) => entry.entity === 'cash_movements');
  expect(queued.map((entry) => [entry.record_id, entry.data])).toEqual([[tables.cash_movements[0].id, { amount: 12.5, description: 'Flete', payment_method: 'CASH' }]]);
});

test.describe('a day at the counter, west of UTC', () => {
  test.use({ timezoneId: 'America/Caracas' });

  test('the evening\'s sale and expense close that day, the closing reprints from the history, and the dashboard shows them', async ({ page }) => {
    const alerts = acceptDialogs(page);
    // 23:30 on 17 December in Caracas is already 18 December in UTC.
    await openCounter(page, new Date('2026-12-18T03:30:00.000Z'));
    await putRecords(page, {
      cash_movements: [
        { id: 'mov_early', type: 'REPAIR_ADVANCE', amount: 20, payment_method: 'CASH', description: 'Abono de la mañana', created_at: '2026-12-17T05:00:00.000Z', synced: false },
        { id: 'mov_prev', type: 'REPAIR_PAYMENT', amount: 7, payment_method: 'CASH', description: 'Entrega del día anterior', created_at: '2026-12-17T03:00:00.000Z', synced: false },
      ],
    });

    await page.getByTestId('pos-part-p_cable').click();
    await page.getByRole('button', { name: 'Cobrar & Emitir Ticket' }).click();
    await page.getByTestId('pos-skip-print-btn').click();
    await page.getByRole('button', { name: 'Registrar Gasto de Caja' }).click();
    await page.getByTestId('pos-expense-amount').fill('2.5');
    await page.getByTestId('pos-expense-concept').fill('Alcohol isopropílico');
    await page.getByRole('button', { name: 'Confirmar Salida' }).click();
    await expect.poll(() => alerts).toEqual(['Gasto de $2.50 registrado correctamente en caja.']);

    await page.getByTestId('pos-closing-btn').click();
    const dialog = page.getByTestId('cash-closing-dialog');
    await expect(page.getByTestId('closing-date-input')).toHaveValue('2026-12-17');
    await expect(dialog).toContainText('Transacciones Registradas Hoy (3)');
    await expect(page.getByTestId('total-incomes-display')).toHaveText('$32.50');
    await expect(page.getByTestId('advances-display')).toHaveText('$20.00');
    await expect(page.getByTestId('deliveries-display')).toHaveText('$0.00');
    await expect(page.getByTestId('pos-sales-display')).toHaveText('$12.50');
    await expect(page.getByTestId('total-expenses-display')).toHaveText('$2.50');
    await expect(page.getByTestId('expected-cash-display')).toHaveText('$30.00');
    await expect(page.getByTestId('save-closing-btn')).toBeDisabled();

    await page.getByTestId('actual-cash-input').fill('29');
    await expect(page.getByTestId('status-shortage')).toContainText('Faltante en Caja: -$1.00');
    await page.getByTestId('actual-cash-input').fill('30');
    await expect(page.getByTestId('status-balanced')).toContainText('¡Caja Cuadrada Exacta!');
    await page.getByTestId('technician-name-input').fill('Ana');
    await page.getByTestId('save-closing-btn').click();
    await expect(page.getByTestId('print-prompt-title')).toHaveText('¿Deseas imprimir este documento?');
    await expect(page.getByText('Total Ingresos: $32.50 • Efectivo Contado: $30.00')).toBeVisible();
    await page.getByTestId('print-prompt-skip-btn').click();
    await expect(page.getByTestId('closing-message')).toContainText('¡Cierre de caja guardado con éxito y encolado para sincronización!');
    await expect(page.getByTestId('save-closing-btn')).toHaveText('Actualizar Cierre de Caja');

    const tables = await readTables(page, ['cash_closings', 'sync_queue']);
    expect(tables.cash_closings).toEqual([expect.objectContaining({
      closing_date: '2026-12-17', technician_name: 'Ana', total_incomes: 32.5, total_expenses: 2.5, expected_cash: 30, actual_cash: 30, difference: 0,
    })]);
    const closingId = tables.cash_closings[0].id;
    expect(tables.sync_queue.filter((entry) => entry.entity === 'cash_closings').map((entry) => [entry.action, entry.record_id]))
      .toEqual([['CREATE', closingId]]);

    await page.evaluate(() => {
      (window as unknown as { printCalls: number }).printCalls = 0;
      window.print = () => { (window as unknown as { printCalls: number }).printCalls += 1; };
    });
    await page.getByTestId('closing-history-toggle').click();
    await expect(dialog).toContainText('Historial de Cierres de Caja Guardados (1)');
    const row = page.getByTestId('closing-history-table').locator('tbody tr');
    await expect(row).toContainText('2026-12-17');
    await expect(row).toContainText('Ana');
    await expect(row).toContainText('0.00 (Cuadrada)');
    await row.getByTitle('Reimprimir Comprobante de Cierre Térmico').click();
    await expect.poll(() => page.evaluate(() => (window as unknown as { printCalls: number }).printCalls)).toBe(1);
    await dialog.getByTitle('Cerrar').click();
    await expect(dialog).toBeHidden();

    await page.getByTestId('tab-dashboard').click();
    await expect(page.getByTestId('dashboard-income')).toContainText('$32.50');
    await expect(page.getByTestId('dashboard-net-profit')).toContainText('$30.00');
    await expect(page.getByTestId('dashboard-period-line')).toContainText('Ventas directas mostrador: $12.50 | Gastos: $2.50');
    await page.getByRole('button', { name: 'Semana' }).click();
    await expect(page.getByTestId('dashboard-income')).toContainText('$39.50');
    await expect(page.getByText('Recibidas (week)')).toBeVisible();
  });
});
