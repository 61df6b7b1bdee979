// Money typed the way Spanish-speaking staff type it, through the real application: a decimal
// comma in the intake budget and at the counter, the save's check of the budget, and the
// workshop's currency symbol.
import { expect, test, type Page } from '@playwright/test';
import { openAsAdministrator, putRecords, readTables, type Row } from './pages/database';

let pageErrors: string[];
test.beforeEach(({ page }) => {
  pageErrors = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
});
test.afterEach(() => expect(pageErrors).toEqual([]));

const part = (id: string, changes: Row): Row => ({
  id, sku: id.toUpperCase(), name: id, category: 'SCREEN', compatible_models: [], cost_price: 20, sale_price: 54.5,
  stock: 3, min_stock: 0, synced: true, updated_at: '2026-01-01T00:00:00.000Z', ...changes,
});

/** Opens as administrator with the workshop's currency symbol set to `symbol`. */
async function openWithCurrency(page: Page, symbol: string, records: Record<string, Row[]> = {}) {
  await openAsAdministrator(page, records);
  const [settings] = (await readTables(page, ['settings'])).settings;
  await putRecords(page, { settings: [{ ...settings, currency_symbol: symbol }] });
  await page.reload();
}

test('the intake budget reads a decimal comma, and the save checks the budget whatever tab is shown', async ({ page }) => {
  await openAsAdministrator(page);
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = page.getByTestId('work-order-form');
  await form.getByTestId('device-search-input').fill('Moto G84');
  await form.getByLabel('Falla Manifestada por el Cliente *', { exact: true }).fill('No enciende');

  await form.getByTestId('order-tab-FINANCES').click();
  const labour = form.getByTestId('amount-labor_price');
  await expect(labour).toHaveAttribute('inputmode', 'decimal');
  await labour.fill('');
  await labour.pressSequentially('45,50');
  await expect(labour).toHaveValue('45,50');
  await expect(form.getByTestId('summary-total')).toHaveText('$45.50');
  // Typed over the 0 the field starts with, the 0 gives way.
  const advance = form.getByTestId('amount-advance_payment');
  await advance.press('End');
  await advance.pressSequentially('5');
  await expect(advance).toHaveValue('5');
  await advance.fill('-5');

  // Saved from another tab: nothing is stored, the budget tab shows the field's message.
  await form.getByTestId('order-tab-GENERAL').click();
  await form.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await expect(form.getByTestId('finance-error-advance_payment')).toHaveText('El importe no puede ser negativo');
  await advance.fill('50');
  await expect(form.getByTestId('finance-error-advance_payment')).toHaveCount(0);
  await form.getByTestId('order-tab-CHECKLIST').click();
  await form.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await expect(form.getByTestId('finance-error-advance_payment')).toHaveText('El abono no puede ser mayor que el total de la orden');
  expect((await readTables(page, ['work_orders'])).work_orders).toHaveLength(1);

  await advance.fill('10,25');
  await expect(form.getByTestId('summary-balance')).toHaveText('$35.25');
  await form.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await expect(form).toHaveCount(0);
  const { work_orders: orders, cash_movements: movements } = await readTables(page, ['work_orders', 'cash_movements']);
  expect(orders.find((o) => o.reported_issue === 'No enciende')).toMatchObject({
    labor_price: 45.5, advance_payment: 10.25, total_price: 45.5, remaining_balance: 35.25,
  });
  expect(movements.map((m) => [m.type, m.amount])).toEqual([['REPAIR_ADVANCE', 10.25]]);
});

test('the counter reads "Paga con" and an expense with a decimal comma', async ({ page }) => {
  const alerts: string[] = [];
  page.on('dialog', (dialog) => { alerts.push(dialog.message()); void dialog.accept(); });
  await openAsAdministrator(page, { inventory: [part('p_screen', { name: 'Pantalla' })] });
  await page.getByTestId('tab-pos').click();
  await page.getByTestId('pos-part-p_screen').click();
  await expect(page.getByTestId('pos-total')).toHaveText('$54.50');
  await page.getByTestId('pos-tendered').fill('60,00');
  await expect(page.getByTestId('pos-change')).toHaveText('Cambio: $5.50');

  await page.getByRole('button', { name: 'Registrar Gasto de Caja' }).click();
  await page.getByTestId('pos-expense-amount').fill('12,35');
  await page.getByTestId('pos-expense-concept').fill('Flete');
  await page.getByRole('button', { name: 'Confirmar Salida' }).click();
  await expect.poll(() => alerts).toEqual(['Gasto de $12.35 registrado correctamente en caja.']);
  const { cash_movements: movements } = await readTables(page, ['cash_movements']);
  expect(movements.map((m) => [m.type, m.amount])).toEqual([['EXPENSE', 12.35]]);
});

test('the intake budget and the warranty dialog show the workshop currency', async ({ page }) => {
  const delivered = new Date(Date.now() - 86_400_000).toISOString();
  await openWithCurrency(page, '€', {
    inventory: [part('p_flex', { name: 'Flex de carga' })],
    work_orders: [{
      id: 'wo_eur', order_number: 'OT-2026-0201', customer_id: '', brand: 'Samsung', model: 'Galaxy A54', color: 'Negro',
      security_type: 'NONE', reported_issue: 'No carga', status: 'DELIVERED', checklist: {}, accessories: {}, used_parts: [],
      labor_price: 50, parts_total: 0, discount: 0, total_price: 50, advance_payment: 50, remaining_balance: 0, warranty_days: 30,
      delivered_at: delivered, created_at: delivered, updated_at: delivered, synced: true,
    }],
  });
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = page.getByTestId('work-order-form');
  await form.getByTestId('order-tab-FINANCES').click();
  await expect(form.getByText('Mano de Obra (€)')).toBeVisible();
  await form.getByTestId('amount-labor_price').fill('12,5');
  await expect(form.getByTestId('summary-total')).toHaveText('€12.50');
  await form.getByRole('button', { name: 'Cancelar' }).click();

  await page.getByRole('tab', { name: 'Órdenes de Reparación' }).click();
  await page.locator('[data-testid="process-warranty-btn"][data-order-id="wo_eur"]').click();
  await page.getByTestId('warranty-part-select').selectOption('p_flex');
  await page.getByTestId('add-warranty-part-btn').click();
  const dialog = page.getByTestId('warranty-claim-modal');
  await expect(dialog).toContainText('Costo Taller: €20.00');
  await expect(dialog).toContainText('Precio Cliente: €0.00');
  await expect(dialog).not.toContainText('$');
});
