// The order list and the global search with a workshop after years of use (20,000 customers,
// 60,000 work orders), in Debian's Chromium against the built interface (figures only, nothing
// asserted): opening the list, typing a search, changing a status (with the re-read of both
// tables that follows), and typing in the global search. The longest main-thread task of each
// step shows whether the page froze. Needs the built interface in dist/ (npm run build).
import { launchChromium, median, serveDist, watchLongTasks } from '../lib/chromiumPage.mjs';
import { fillWorkshop, typePerKey } from '../scale/workshopData.mjs';

const CUSTOMERS = Number(process.env.QV_BENCH_CUSTOMERS ?? 20_000);
const ORDERS = Number(process.env.QV_BENCH_ORDERS ?? 60_000);
const ADMIN_PIN = '9173';

const { origin, close } = await serveDist();
const browser = await launchChromium();
const fmt = (ms) => `${ms.toFixed(1)} ms`;

try {
  const page = await (await browser.newContext({ viewport: { width: 1320, height: 840 } })).newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  // No local service: every exchange fails at once and changes nothing.
  await page.route('http://localhost:3000/**', (route) => route.abort());
  await page.goto(origin);
  await page.getByText('Configuración Inicial Segura').waitFor({ timeout: 60_000 });
  await fillWorkshop(page, { customers: CUSTOMERS, orders: ORDERS, queued: 0, technicians: 0, adminPin: ADMIN_PIN });
  await page.reload();
  for (const digit of ADMIN_PIN) await page.getByRole('button', { name: digit, exact: true }).click();
  await page.getByRole('button', { name: 'Recibir Equipo' }).waitFor({ timeout: 60_000 });
  console.log(`filled ${CUSTOMERS} customers and ${ORDERS} work orders`);

  // Opening the list reads both tables and sorts every order.
  let longest = await watchLongTasks(page);
  const openStart = Date.now();
  await page.getByRole('tab', { name: 'Órdenes de Reparación' }).click();
  await page.getByText(`${ORDERS + 1} órdenes registradas`).waitFor({ timeout: 120_000 });
  const rows = await page.locator('tbody tr[data-index]').count();
  console.log(`order list open with ${ORDERS + 1} orders: ${fmt(Date.now() - openStart)}, ${rows} rows drawn (longest task ${fmt(await longest())})`);

  // Typing a search: each keystroke until the next paint, then until the filtered rows show.
  const search = 'input[placeholder^="Buscar por número de orden"]';
  longest = await watchLongTasks(page);
  const typeStart = Date.now();
  // Customer 1900 (María Pérez, as every hundredth) or, in a smaller run, the last such one with an order.
  const sought = 100 * Math.floor((Math.min(1901, CUSTOMERS, ORDERS) - 1) / 100);
  const perKey = await typePerKey(page, search, `maría pérez ${sought}`);
  await page.getByRole('row').filter({ hasText: `María Pérez ${sought}` }).first().waitFor();
  console.log(`list search per keystroke over ${perKey.length} keystrokes: median ${fmt(median(perKey))}, worst ${fmt(Math.max(...perKey))}; rows shown after ${fmt(Date.now() - typeStart)} (longest task ${fmt(await longest())})`);
  await page.locator(search).fill('');

  // Changing a status: shown at once, then both tables are read again.
  const firstRow = page.locator('tbody tr[data-index="0"]');
  longest = await watchLongTasks(page);
  const changeStart = Date.now();
  await firstRow.getByRole('combobox').selectOption('TESTING');
  await page.getByRole('button', { name: 'Control Calidad (1)' }).waitFor();
  const shownMs = Date.now() - changeStart;
  await page.waitForTimeout(4_000);
  console.log(`status change shown after ${fmt(shownMs)}; longest task over the 4 s that include the re-read ${fmt(await longest())}`);

  // Global search: per keystroke, then the walk of every order and the customers up to the match.
  await page.getByRole('button', { name: /Buscar OT, cliente, DNI/ }).click();
  const palette = 'input[placeholder^="Búsqueda global instantánea"]';
  await page.locator(palette).waitFor();
  longest = await watchLongTasks(page);
  const query = `v-${10_000_000 + CUSTOMERS - 1}`;
  const searchStart = Date.now();
  const paletteKeys = await typePerKey(page, palette, query);
  await page.getByText('Clientes (1)').waitFor({ timeout: 120_000 });
  console.log(`global search per keystroke over ${paletteKeys.length} keystrokes: median ${fmt(median(paletteKeys))}, worst ${fmt(Math.max(...paletteKeys))}; a customer found past all ${ORDERS + 1} orders after ${fmt(Date.now() - searchStart)} (longest task ${fmt(await longest())})`);
} finally {
  await browser.close();
  close();
}
