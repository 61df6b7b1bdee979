// Counter and till figures in Debian's Chromium against the built interface (figures only, nothing
// asserted). Needs dist/ (npm run build). Sizes can be changed through the environment.
import { launchChromium, median, serveDist } from '../lib/chromiumPage.mjs';

const ORDERS = Number(process.env.QV_BENCH_ORDERS ?? 60_000);
const MOVEMENTS = Number(process.env.QV_BENCH_MOVEMENTS ?? 100_000);
const PARTS = Number(process.env.QV_BENCH_PARTS ?? 10_000);
const SCANS = Number(process.env.QV_BENCH_SCANS ?? 50);

const { origin, close: closeServer } = await serveDist();

const browser = await launchChromium();
const fmt = (ms) => `${ms.toFixed(1)} ms`;
const barcode = (i) => `750${String(i).padStart(10, '0')}`;

/**
 * A keyboard-wedge scanner: the keys of each code 10 ms apart on the wall clock, then Enter,
 * each key stamped with its own time. Keys are sent at that pace without waiting for the page
 * to handle the one before, as a real scanner does; answers when the page has taken them all.
 */
async function wedge(page, codes, gapMs = 10) {
  const cdp = await page.context().newCDPSession(page);
  const keys = codes.flatMap((code) => [...[...code].map((key) => ({ key, text: key })), { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' }]);
  const start = Date.now() + 20;
  const sent = [];
  for (const [index, key] of keys.entries()) {
    const at = start + index * gapMs;
    const wait = at - Date.now();
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
    sent.push(cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key, timestamp: at / 1000 }));
    sent.push(cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: key.key, code: key.code, timestamp: (at + 1) / 1000 }));
  }
  await Promise.all(sent);
  await cdp.detach();
}

/** Polls the page every 20 ms until the cart holds `count` lines or `limitMs` pass; answers the lines. */
async function cartLinesReach(page, count, limitMs) {
  const until = Date.now() + limitMs;
  for (;;) {
    const lines = await page.evaluate(() => document.querySelectorAll('[data-testid^="pos-cart-line-"]').length);
    if (lines >= count || Date.now() > until) return lines;
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
}

/** Runs `act` in the page and answers the milliseconds until `done` holds at a painted frame. */
async function timeInPage(page, act, done, arg) {
  return page.evaluate(async ({ act, done, arg }) => {
    const run = new Function('arg', act);
    const check = new Function('arg', done);
    const start = performance.now();
    run(arg);
    for (;;) {
      await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve, 0)));
      if (check(arg)) return performance.now() - start;
      if (performance.now() - start > 60_000) return Number.NaN;
    }
  }, { act, done, arg });
}

try {
  const context = await browser.newContext({ viewport: { width: 1320, height: 840 } });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  page.on('dialog', (dialog) => void dialog.accept());
  await page.route('http://localhost:3000/**', (route) => route.abort());

  await page.goto(origin);
  await page.getByText('Configuración Inicial Segura').waitFor({ timeout: 60_000 });

  const fillStart = Date.now();
  await page.evaluate(async ({ orders, movements, parts }) => {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('QuintavelloroDB');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const done = (tx) => new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onerror = () => reject(tx.error); });
    const all = (store) => new Promise((resolve) => {
      const request = db.transaction(store).objectStore(store).getAll();
      request.onsuccess = () => resolve(request.result);
    });
    const [sampleOrder] = await all('work_orders');
    const [settings] = await all('settings');
    const now = Date.now();
    const back = (i, days) => new Date(now - ((i * 7919) % (days * 86_400)) * 1000).toISOString();
    const statuses = ['RECEIVED', 'DIAGNOSIS', 'BUDGET_APPROVAL', 'IN_REPAIR', 'TESTING', 'READY', 'DELIVERED', 'DELIVERED', 'DELIVERED', 'CANCELLED'];
    const types = ['DIRECT_SALE', 'REPAIR_ADVANCE', 'REPAIR_PAYMENT', 'EXPENSE', 'DIRECT_SALE', 'WITHDRAWAL'];
    const categories = ['SCREEN', 'BATTERY', 'CHARGING_PORT', 'ACCESSORY', 'IC_CHIP', 'TOOL', 'FLEX_CABLE'];

    let tx = db.transaction('settings', 'readwrite');
    tx.objectStore('settings').put({ ...settings, name: 'Taller Mostrador', is_initial_setup_completed: true, pin_lock_enabled: false, technicians: [], tech_pin: '' });
    await done(tx);
    for (let start = 0; start < orders; start += 10_000) {
      tx = db.transaction('work_orders', 'readwrite');
      for (let i = start; i < Math.min(orders, start + 10_000); i++) {
        const status = statuses[i % statuses.length];
        tx.objectStore('work_orders').put({
          ...sampleOrder, id: `wo_bench_${String(i).padStart(6, '0')}`, order_number: `OT-2026-${String(i + 2).padStart(5, '0')}`,
          status, created_at: back(i, 400), updated_at: back(i + 1, 400), delivered_at: status === 'DELIVERED' ? back(i + 2, 400) : undefined,
          remaining_balance: i % 3 ? 0 : 25, total_price: 120,
          used_parts: [{ part_id: 'p', name: 'Pantalla', cost_price: 40, unit_price: 80, quantity: 1 }, { part_id: 'q', name: 'Flex', cost_price: 5, unit_price: 10, quantity: 2 }],
        });
      }
      await done(tx);
    }
    for (let start = 0; start < movements; start += 20_000) {
      tx = db.transaction('cash_movements', 'readwrite');
      for (let i = start; i < Math.min(movements, start + 20_000); i++) {
        tx.objectStore('cash_movements').put({
          id: `mov_bench_${String(i).padStart(7, '0')}`, type: types[i % types.length], amount: 5 + (i % 200), payment_method: 'CASH',
          description: `Movimiento ${i}`, created_at: back(i, 120), synced: true,
        });
      }
      await done(tx);
    }
    tx = db.transaction('inventory', 'readwrite');
    for (let i = 0; i < parts; i++) {
      tx.objectStore('inventory').put({
        id: `part_bench_${String(i).padStart(6, '0')}`, sku: `SKU-${i}`, barcode: `750${String(i).padStart(10, '0')}`,
        name: `Repuesto ${categories[i % 7].toLowerCase()} modelo ${i}`, category: categories[i % 7], compatible_models: [],
        cost_price: 3, sale_price: 9.5, stock: 1000, min_stock: i % 50 === 0 ? 2000 : 1, location: `Estante ${i % 40}`, synced: true,
        updated_at: new Date(now).toISOString(),
      });
    }
    await done(tx);
    db.close();
  }, { orders: ORDERS, movements: MOVEMENTS, parts: PARTS });
  await page.evaluate(() => localStorage.setItem('quintavelloro_initial_setup_completed', 'true'));
  console.log(`filled ${ORDERS} work orders, ${MOVEMENTS} cash movements, ${PARTS} parts in ${fmt(Date.now() - fillStart)}`);

  // Dashboard: from navigation to the figures of the whole tables painted, and the longest main-thread
  // task meanwhile (watched from the document's start).
  await page.addInitScript(() => {
    window.__longest = 0;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) window.__longest = Math.max(window.__longest, entry.duration);
    }).observe({ type: 'longtask' });
  });
  const paints = [];
  const loadTasks = [];
  for (let run = 0; run < 3; run++) {
    await page.reload();
    await page.waitForFunction(() => document.querySelectorAll('[data-testid="dashboard-recent-orders"] button').length === 6, null, { polling: 'raf', timeout: 120_000 });
    paints.push(await page.evaluate(() => performance.now()));
    loadTasks.push(await page.evaluate(() => window.__longest));
  }
  console.log(`dashboard first paint with its figures (${ORDERS} orders, ${MOVEMENTS} movements): median ${fmt(median(paints))} of ${paints.map(fmt).join(', ')}; ` +
    `longest task meanwhile: median ${fmt(median(loadTasks))}`);

  const switches = [];
  for (const label of ['Semana', 'Mes', 'Histórico', 'Hoy', 'Semana', 'Mes', 'Histórico', 'Hoy']) {
    switches.push(await timeInPage(page,
      `[...document.querySelectorAll('button')].find((b) => b.textContent === arg).click();`,
      `return document.querySelector('button[aria-pressed="true"]')?.textContent === arg;`, label));
  }
  console.log(`dashboard period switch to the next painted frame: median ${fmt(median(switches))}, longest ${fmt(Math.max(...switches))}`);

  // Counter: the grid over every part, drawing only what is in view.
  const openPos = await timeInPage(page, `document.querySelector('[data-testid="tab-pos"]').click();`,
    `return document.querySelectorAll('[data-testid^="pos-part-"]').length > 0;`);
  const cards = () => page.evaluate(() => document.querySelectorAll('[data-testid^="pos-part-"]').length);
  console.log(`counter screen with ${PARTS} parts to its first painted cards: ${fmt(openPos)}; part cards in the page: ${await cards()}`);

  const searches = [];
  for (const text of ['m', 'mo', 'modelo 12', 'sku-99', 'bateria', '']) {
    searches.push(await timeInPage(page,
      `const input = document.querySelector('[data-testid="pos-search"]');
       Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, arg);
       input.dispatchEvent(new Event('input', { bubbles: true }));`,
      `return document.querySelector('[data-testid="pos-search"]').value === arg;`, text));
  }
  console.log(`grid search over ${PARTS} parts, keystroke to painted grid: median ${fmt(median(searches))}, longest ${fmt(Math.max(...searches))}`);
  const scroll = await timeInPage(page, `const grid = document.querySelector('[data-testid="pos-parts-grid"]'); grid.scrollTop = grid.scrollHeight;`,
    `return !!document.querySelector('[data-testid="pos-part-part_bench_${String(PARTS - 1).padStart(6, '0')}"]');`);
  console.log(`grid scrolled to its last part: ${fmt(scroll)}; part cards in the page: ${await cards()}`);

  // Scanner: SCANS codes typed as a wedge types them, 10 ms per key, while the focus is on the page.
  await page.evaluate(() => document.activeElement?.blur());
  const wanted = Array.from({ length: SCANS }, (_, i) => barcode((i * 197) % PARTS));
  const scanStart = Date.now();
  await wedge(page, wanted);
  const wedgeEnd = Date.now();
  const lines = await cartLinesReach(page, SCANS, 10_000);
  console.log(`scanner at 10 ms per key: ${SCANS} codes of 13 characters typed in ${fmt(wedgeEnd - scanStart)}, last line in the cart ${fmt(Date.now() - wedgeEnd)} after the last key; cart lines ${lines} of ${SCANS}`);

  // The same burst into the focused search field: every character reaches it, and every code is read.
  await page.getByRole('button', { name: 'Vaciar' }).click();
  await page.getByTestId('pos-search').click();
  const fieldCodes = wanted.slice(0, 20);
  await wedge(page, fieldCodes);
  await cartLinesReach(page, fieldCodes.length, 10_000);
  const typed = await page.getByTestId('pos-search').inputValue();
  const fieldLines = await page.evaluate(() => document.querySelectorAll('[data-testid^="pos-cart-line-"]').length);
  console.log(`scanner into the focused search field: characters kept ${typed === fieldCodes.join('') ? 'all' : `${typed.length} of ${fieldCodes.join('').length}`}, cart lines ${fieldLines} of ${fieldCodes.length}`);
  await page.getByTestId('pos-search').fill('');

  // Check-out of a 50-line cart (the lines scanned above), from the click to the receipt on screen.
  await page.getByRole('button', { name: 'Vaciar' }).click();
  await page.evaluate(() => document.activeElement?.blur());
  await wedge(page, wanted);
  await cartLinesReach(page, SCANS, 10_000);
  const checkout = await timeInPage(page, `[...document.querySelectorAll('button')].find((b) => b.textContent.includes('Cobrar & Emitir Ticket')).click();`,
    `return !!document.querySelector('[data-testid="pos-receipt-modal"]');`);
  console.log(`check-out of a ${SCANS}-line cart to the receipt on screen: ${fmt(checkout)}`);
} finally {
  await browser.close();
  closeServer();
}
