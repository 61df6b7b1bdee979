// Receiving a device into repair through the real application, then its ticket preview and print.
import { expect, test, type Locator, type Page } from '@playwright/test';
import { openAsAdministrator, readTables } from './pages/database';

/** Page model of the intake form. */
class IntakeForm {
  readonly root: Locator;
  constructor(private readonly page: Page) {
    this.root = page.getByTestId('work-order-form');
  }
  tab(name: 'GENERAL' | 'CHECKLIST' | 'SECURITY' | 'FINANCES') {
    return this.root.getByTestId(`order-tab-${name}`).click();
  }
  input(label: string) {
    return this.root.getByLabel(label, { exact: true });
  }
  async drawPattern(dots: number[]) {
    const box = (await this.root.getByTestId('unlock-pattern-pad').boundingBox())!;
    const at = (dot: number) => ({
      x: box.x + (box.width * (1 + 2 * ((dot - 1) % 3))) / 6,
      y: box.y + (box.height * (1 + 2 * Math.floor((dot - 1) / 3))) / 6,
    });
    await this.page.mouse.move(at(dots[0]).x, at(dots[0]).y);
    await this.page.mouse.down();
    for (const dot of dots.slice(1)) await this.page.mouse.move(at(dot).x, at(dot).y, { steps: 4 });
    await this.page.mouse.up();
  }
  async sign() {
    const box = (await this.root.getByTestId('signature-pad').boundingBox())!;
    await this.page.mouse.move(box.x + 30, box.y + box.height / 2);
    await this.page.mouse.down();
    for (let i = 1; i <= 10; i++) await this.page.mouse.move(box.x + 30 + i * 25, box.y + box.height / 2 + (i % 2 ? 20 : -20));
    await this.page.mouse.up();
  }
}

test('a device received into repair is stored, queued and its ticket goes to the browser print dialog', async ({ page }) => {
  const pageErrors: string[] = [];
  page.on('pageerror', (error) => pageErrors.push(error.message));
  await openAsAdministrator(page);

  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = new IntakeForm(page);
  await expect(form.root.getByText('Recepción de Equipo — Nueva Orden de Servicio')).toBeVisible();

  // New customer.
  await form.root.getByRole('button', { name: '+ Nuevo cliente' }).click();
  await form.input('Nombre completo *').fill('  María José Pérez ');
  await form.input('Teléfono móvil *').fill('0414-5550101');
  await form.input('Cédula / DNI / RUT').fill('V-12345678');

  // A catalogue model: the first suggestion for a two-word query.
  const search = form.root.getByTestId('device-search-input');
  await search.fill('galaxy s24');
  const suggestions = form.root.getByTestId('device-suggestions').getByRole('button');
  await expect(suggestions.last()).toContainText('Registrar como texto libre: “galaxy s24”');
  expect(await suggestions.count()).toBeLessThanOrEqual(9);
  expect(await suggestions.count()).toBeGreaterThan(1);
  await suggestions.first().click();
  await expect(form.root.getByTestId('device-suggestions')).toHaveCount(0);
  const brand = await form.input('Marca').inputValue();
  const model = await form.input('Modelo Comercial').inputValue();
  const exactModel = await form.input('Modelo Exacto Fabricante').inputValue();
  expect(brand).not.toBe('');
  expect(exactModel).not.toBe('');
  expect(await search.inputValue()).toBe(`${brand} ${model}`);
  await form.input('IMEI o Número de Serie').fill('356789012345678');
  await form.input('Falla Manifestada por el Cliente *').fill('Pantalla rota, no carga');
  // The fields under the device grid keep its spacing: each sits as far below the one above as the grid's rows do.
  const fieldTops = ['Modelo Exacto Fabricante', 'IMEI o Número de Serie', 'Falla Manifestada por el Cliente *',
    'Diagnóstico Técnico Preliminar / Observaciones en Mostrador'];
  const gaps: number[] = [];
  for (const [upper, lower] of fieldTops.slice(1).map((label, i) => [fieldTops[i], label])) {
    const above = (await form.input(upper).boundingBox())!;
    gaps.push(Math.round((await form.input(lower).boundingBox())!.y - above.y - above.height));
  }
  expect(gaps).toEqual(gaps.map(() => gaps[0]));

  // Two checklist states.
  await form.tab('CHECKLIST');
  await form.root.getByTestId('checklist-item-front_glass').click();
  await form.root.getByTestId('checklist-item-back_glass').click();
  await form.root.getByTestId('checklist-item-back_glass').click();
  await expect(form.root.getByText('(1/20 OK)')).toBeVisible();
  await form.root.getByLabel('Cargador').check();

  // Pattern and signature.
  await form.tab('SECURITY');
  await form.root.getByRole('button', { name: 'Patrón 3x3' }).click();
  await form.drawPattern([1, 2, 3, 6, 9]);
  await expect(form.root.getByText('Secuencia: 1 ➔ 2 ➔ 3 ➔ 6 ➔ 9')).toBeVisible();
  await form.sign();
  await expect(form.root.getByText('Firmar aquí con el dedo o puntero')).toHaveCount(0);

  // Costs and an advance.
  await form.tab('FINANCES');
  await form.input('Mano de Obra ($)').fill('40');
  await form.input('Repuestos Estimados ($)').fill('110.5');
  await form.input('Descuento ($)').fill('5');
  await form.input('Abono Recibido Hoy ($)').fill('20');
  await expect(form.root.getByTestId('summary-total')).toHaveText('$145.50');
  await expect(form.root.getByTestId('summary-balance')).toHaveText('$125.50');

  await form.root.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await expect(form.root).toHaveCount(0);

  // What the save stored.
  const year = new Date().getFullYear();
  const orderNumber = `OT-${year}-0002`;
  const tables = await readTables(page, ['work_orders', 'customers', 'cash_movements', 'sync_queue']);
  const order = tables.work_orders.find((o) => o.order_number === orderNumber)!;
  const customer = tables.customers.find((c) => c.name === 'María José Pérez')!;
  expect(customer).toMatchObject({ phone: '0414-5550101', document_id: 'V-12345678' });
  expect(String(customer.id)).toMatch(/^cust_\d{13}$/);
  expect(order).toMatchObject({
    customer_id: customer.id, brand, model, exact_model: exactModel, color: 'Negro', imei_or_serial: '356789012345678',
    security_type: 'PATTERN', security_pattern: [1, 2, 3, 6, 9], reported_issue: 'Pantalla rota, no carga', status: 'RECEIVED',
    labor_price: 40, parts_total: 110.5, discount: 5, total_price: 145.5, advance_payment: 20, remaining_balance: 125.5,
    warranty_days: 30, assigned_technician: 'Técnico Master', used_parts: [], synced: false,
  });
  expect(order.checklist).toMatchObject({ front_glass: 'OK', back_glass: 'DAMAGED', touch_panel: 'NOT_TESTED' });
  expect(order.accessories).toMatchObject({ charger: true, cable: false });
  expect(String(order.customer_signature)).toMatch(/^data:image\/png;base64,/);

  const advance = tables.cash_movements.find((m) => m.reference_order_id === order.id)!;
  expect(advance).toMatchObject({
    type: 'REPAIR_ADVANCE', amount: 20, payment_method: 'CASH', description: `Abono inicial orden ${orderNumber}`, created_at: order.created_at,
  });
  const queue = tables.sync_queue.map((e) => [e.entity, e.action, e.record_id]);
  expect(queue).toEqual([['customers', 'CREATE', customer.id], ['work_orders', 'CREATE', order.id]]);

  // The prompt opens the preview.
  await expect(page.getByTestId('print-prompt-title')).toHaveText('¿Deseas imprimir este documento?');
  await expect(page.getByRole('dialog')).toContainText('Ticket de Orden de Reparación');
  await expect(page.getByRole('dialog')).toContainText(`Orden #${orderNumber}`);
  await expect(page.getByRole('dialog')).toContainText(`Dispositivo: ${brand} ${model} • Total: $145.50`);
  await page.getByTestId('print-prompt-confirm-btn').click();
  const ticket = page.getByTestId('thermal-receipt');
  await expect(ticket).toContainText(orderNumber);
  await expect(ticket).toContainText('Nombre: María José Pérez');
  await expect(ticket).toContainText('Seguridad: Patrón [Configurado]');
  await expect(ticket).toHaveClass(/ticket-80mm/);
  await page.getByTestId('ticket-width-58mm').click();
  await expect(ticket).toHaveClass(/ticket-58mm/);

  // On paper only the ticket shows: not the header, the tabs or the controls of the preview.
  await page.emulateMedia({ media: 'print' });
  await expect(ticket).toBeVisible();
  await expect(page.getByTestId('workshop-header-logo')).toBeHidden();
  await expect(page.getByTestId('silent-print-btn')).toBeHidden();
  await expect(page.getByText('Catálogo de Dispositivos')).toBeHidden();
  // A thermal head prints no shades: every line of the ticket is black, the signature too.
  const colours = await ticket.evaluate((el) => [...el.querySelectorAll('*')]
    .filter((node) => node.children.length === 0 && node.textContent?.trim())
    .map((node) => getComputedStyle(node).color));
  expect([...new Set(colours)]).toEqual(['rgb(0, 0, 0)']);
  await expect(ticket.getByAltText('Firma cliente')).toHaveCSS('filter', 'brightness(0)');
  await page.emulateMedia({ media: 'screen' });

  // Outside the host the silent print asks for the browser's print dialog, then the preview closes.
  await page.evaluate(() => {
    (window as unknown as { printCalls: number }).printCalls = 0;
    window.print = () => { (window as unknown as { printCalls: number }).printCalls += 1; };
  });
  await page.getByTestId('silent-print-btn').click();
  await expect(page.getByTestId('ticket-message')).toContainText('Vista previa de impresión activada en el navegador.');
  expect(await page.evaluate(() => (window as unknown as { printCalls: number }).printCalls)).toBe(1);
  await expect(ticket).toHaveCount(0, { timeout: 5_000 });
  expect(pageErrors).toEqual([]);
});

test('a blank fault is refused with an alert and a failed write keeps the form open', async ({ page }) => {
  await openAsAdministrator(page);
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = new IntakeForm(page);

  // The first stored customer is preselected; a search without match offers to register it.
  await expect(form.root.getByText('Cliente de ejemplo (DEMO / DATOS DE EJEMPLO)')).toBeVisible();
  await form.root.getByTestId('change-customer-btn').click();
  await expect(form.root.getByTestId('customer-search-input')).toBeFocused();
  await form.root.getByTestId('customer-search-input').fill('demo-001');
  await expect(form.root.getByTestId('customer-option-sample_customer_demo')).toBeVisible();
  await form.root.getByTestId('customer-search-input').fill(' 04145550000 ');
  await expect(form.root.getByText('No se encontraron clientes con " 04145550000 ".')).toBeVisible();
  await form.root.getByRole('button', { name: '+ Registrar nuevo cliente con estos datos' }).click();
  await expect(form.input('Teléfono móvil *')).toHaveValue('04145550000');
  await expect(form.input('Nombre completo *')).toHaveValue('');
  await form.root.getByRole('button', { name: 'Seleccionar existente' }).click();

  await form.root.getByTestId('device-search-input').fill('Nokia 3310 clásico');
  await form.root.getByRole('button', { name: /Registrar como texto libre/ }).click();
  await expect(form.input('Marca')).toHaveValue('Nokia');
  await expect(form.input('Modelo Comercial')).toHaveValue('3310 clásico');
  await form.input('Falla Manifestada por el Cliente *').fill('   ');

  const alerts: string[] = [];
  page.on('dialog', (dialog) => { alerts.push(dialog.message()); void dialog.accept(); });
  await form.root.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await expect.poll(() => alerts).toEqual(['Por favor describe la falla o motivo de ingreso del equipo']);
  await expect(form.root).toBeVisible();

  // Enter in either search box searches on; it never saves the order as it stands.
  await form.input('Falla Manifestada por el Cliente *').fill('Pantalla negra');
  await form.root.getByTestId('customer-search-input').fill('0414');
  await form.root.getByTestId('customer-search-input').press('Enter');
  await expect(form.root).toBeVisible();
  await form.root.getByRole('button', { name: 'Cancelar', exact: true }).first().click();
  await form.root.getByTestId('device-search-input').press('Enter');
  await expect(form.root).toBeVisible();
  // A barcode scanner ends the IMEI with Enter: that ends the scan, not the intake.
  await form.input('IMEI o Número de Serie').fill('356789012345678');
  await form.input('IMEI o Número de Serie').press('Enter');
  await expect(form.root).toBeVisible();
  expect((await readTables(page, ['work_orders'])).work_orders.map((o) => o.reported_issue)).not.toContain('Pantalla negra');
  expect(alerts).toEqual(['Por favor describe la falla o motivo de ingreso del equipo']);

  // The queue store refuses writes: the save fails as a whole and says so.
  await page.evaluate(() => {
    const original = IDBObjectStore.prototype.add;
    IDBObjectStore.prototype.add = function (this: IDBObjectStore, ...args: Parameters<IDBObjectStore['add']>) {
      if (this.name === 'sync_queue') throw new DOMException('Cuota excedida', 'QuotaExceededError');
      return original.apply(this, args);
    };
  });
  await form.input('Falla Manifestada por el Cliente *').fill('No enciende');
  await form.root.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await expect(form.root.getByTestId('order-save-error')).toContainText('No se pudo guardar la orden');
  await expect(form.input('Falla Manifestada por el Cliente *')).toHaveValue('No enciende');
  const tables = await readTables(page, ['work_orders']);
  expect(tables.work_orders.map((o) => o.reported_issue)).not.toContain('No enciende');
});

test('a second finger neither breaks the pattern nor the signature; a bare tap is no signature', async ({ page }) => {
  await openAsAdministrator(page);
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = new IntakeForm(page);
  await form.tab('SECURITY');
  await form.root.getByRole('button', { name: 'Patrón 3x3' }).click();

  // Touch pointers 1 and 2 at once: only the first one draws.
  await form.root.getByTestId('unlock-pattern-pad').evaluate((pad) => {
    const box = pad.getBoundingClientRect();
    const at = (dot: number) => ({
      clientX: box.left + (box.width * (1 + 2 * ((dot - 1) % 3))) / 6,
      clientY: box.top + (box.height * (1 + 2 * Math.floor((dot - 1) / 3))) / 6,
    });
    const send = (type: string, pointerId: number, dot: number) =>
      pad.dispatchEvent(new PointerEvent(type, { pointerId, pointerType: 'touch', bubbles: true, cancelable: true, isPrimary: pointerId === 1, ...at(dot) }));
    send('pointerdown', 1, 1);
    send('pointerdown', 2, 9);
    send('pointermove', 2, 5);
    send('pointermove', 1, 2);
    send('pointermove', 1, 2);
    send('pointerup', 2, 5);
    send('pointermove', 1, 3);
    send('pointerup', 1, 3);
    send('pointermove', 1, 6);
  });
  await expect(form.root.getByText('Secuencia: 1 ➔ 2 ➔ 3')).toBeVisible();

  // A mouse whose release was lost (let go outside the window): its next press starts a new pattern.
  await form.root.getByTestId('unlock-pattern-pad').evaluate((pad) => {
    const box = pad.getBoundingClientRect();
    const send = (type: string, dot: number) => pad.dispatchEvent(new PointerEvent(type, {
      pointerId: 1, pointerType: 'mouse', bubbles: true, cancelable: true, isPrimary: true,
      clientX: box.left + (box.width * (1 + 2 * ((dot - 1) % 3))) / 6,
      clientY: box.top + (box.height * (1 + 2 * Math.floor((dot - 1) / 3))) / 6,
    }));
    send('pointerdown', 7);
    send('pointermove', 8);
    send('pointerdown', 9);
    send('pointermove', 6);
    send('pointerup', 6);
  });
  await expect(form.root.getByText('Secuencia: 9 ➔ 6')).toBeVisible();

  // A tap on the blank signature surface stores nothing; a second finger adds no stroke of its own.
  const canvas = form.root.getByTestId('signature-pad');
  const box = (await canvas.boundingBox())!;
  await page.mouse.click(box.x + 50, box.y + 50);
  await expect(form.root.getByText('Firmar aquí con el dedo o puntero')).toBeVisible();
  await canvas.evaluate((surface) => {
    const r = surface.getBoundingClientRect();
    const send = (type: string, pointerId: number, x: number) =>
      surface.dispatchEvent(new PointerEvent(type, { pointerId, pointerType: 'touch', bubbles: true, cancelable: true, clientX: r.left + x, clientY: r.top + 40 }));
    send('pointerdown', 1, 20);
    send('pointerdown', 2, 200);
    send('pointermove', 1, 120);
    send('pointermove', 2, 260);
    send('pointerup', 2, 260);
    send('pointerup', 1, 120);
  });
  await expect(form.root.getByText('Firmar aquí con el dedo o puntero')).toHaveCount(0);
  await form.root.getByRole('button', { name: 'Borrar' }).click();
  await expect(form.root.getByText('Firmar aquí con el dedo o puntero')).toBeVisible();
});

test('long unbroken texts wrap inside the ticket instead of running off the paper', async ({ page }) => {
  await openAsAdministrator(page);
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = new IntakeForm(page);
  const longModel = `Z${'9'.repeat(59)}`;
  await form.root.getByTestId('device-search-input').fill(`Xiaomi ${longModel}`);
  await form.root.getByRole('button', { name: /^Registrar como texto libre/ }).click();
  await form.input('IMEI o Número de Serie').fill('3'.repeat(60));
  await form.input('Falla Manifestada por el Cliente *').fill(`http://ejemplo.com/${'x'.repeat(120)}`);
  await form.root.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await page.getByTestId('print-prompt-confirm-btn').click();

  const ticket = page.getByTestId('thermal-receipt');
  await expect(ticket).toContainText(longModel);
  const overflow = () => ticket.evaluate((element) => element.scrollWidth - element.clientWidth);
  for (const width of ['58mm', '80mm']) {
    await page.emulateMedia({ media: 'screen' });
    await page.getByTestId(`ticket-width-${width}`).click();
    expect(await overflow()).toBeLessThanOrEqual(0);
    await page.emulateMedia({ media: 'print' });
    expect(await overflow()).toBeLessThanOrEqual(0);
  }
});

test('the catalogue suggestions are walked with the arrow keys and picked with Enter; the form keeps one height across its tabs', async ({ page }) => {
  await openAsAdministrator(page);
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const form = new IntakeForm(page);
  const height = async () => (await form.root.boundingBox())!.height;
  const heights = [await height()];
  for (const name of ['CHECKLIST', 'SECURITY', 'FINANCES', 'GENERAL'] as const) {
    await form.tab(name);
    heights.push(await height());
  }
  expect(new Set(heights).size).toBe(1);

  const search = form.root.getByTestId('device-search-input');
  await search.fill('galaxy s24');
  const suggestions = form.root.getByTestId('device-suggestions').getByRole('button');
  const second = (await suggestions.nth(1).locator('span span').first().textContent())!;
  await search.press('ArrowDown');
  await search.press('ArrowDown');
  await search.press('ArrowUp');
  await search.press('ArrowDown');
  await expect(suggestions.nth(1)).toHaveAttribute('aria-current', 'true');
  await search.press('Enter');
  await expect(form.root.getByTestId('device-suggestions')).toHaveCount(0);
  await expect(form.input('Modelo Comercial')).toHaveValue(second);
  await expect(form.root).toBeVisible();

  // The last choice is the free-text entry; Enter takes it, and the order is still not saved.
  await search.fill('Nokia 3310 azul');
  const count = await suggestions.count();
  for (let i = 0; i < count + 2; i++) await search.press('ArrowDown');
  await search.press('Enter');
  await expect(form.root.getByTestId('device-suggestions')).toHaveCount(0);
  await expect(form.input('Modelo Comercial')).not.toHaveValue(second);
  await expect(form.root).toBeVisible();
  expect((await readTables(page, ['work_orders'])).work_orders).toHaveLength(1);
});
