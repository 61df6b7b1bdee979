// A workshop after years of use, in Debian's Chromium against the built interface (figures only,
// nothing asserted): 20,000 customers, 60,000 work orders, 5,000 queued changes and a long
// technician list. Prints start-up, the intake form's customer search per keystroke, saving an
// order up to the print prompt, the exchange of the whole queue with the stand-in service, and a
// pull of every order in one huge reply. The longest main-thread task of each step shows whether
// the page froze. Needs the built interface in dist/ (npm run build).
import { launchChromium, median, serveDist, watchLongTasks } from '../lib/chromiumPage.mjs';
import { startSyncPeer } from '../../tools/sync-peer/server.mjs';
import { fillWorkshop, typePerKey } from './workshopData.mjs';

const CUSTOMERS = Number(process.env.QV_BENCH_CUSTOMERS ?? 20_000);
const ORDERS = Number(process.env.QV_BENCH_ORDERS ?? 60_000);
const QUEUED = Number(process.env.QV_BENCH_QUEUED ?? 5_000);
const TECHNICIANS = Number(process.env.QV_BENCH_TECHNICIANS ?? 300);
const ADMIN_PIN = '9173';

const { origin, close: closeServer } = await serveDist();
const peer = await startSyncPeer({ port: 0 });

const browser = await launchChromium();
const fmt = (ms) => `${ms.toFixed(1)} ms`;

try {
  const context = await browser.newContext({ viewport: { width: 1320, height: 840 } });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  // The interface always talks to port 3000 of localhost; send that to the stand-in instead.
  await page.route('http://localhost:3000/**', (route) =>
    route.continue({ url: route.request().url().replace('http://localhost:3000', peer.url) }));

  await page.goto(origin);
  await page.getByText('Configuración Inicial Segura').waitFor({ timeout: 60_000 });

  const fillStart = Date.now();
  await fillWorkshop(page, { customers: CUSTOMERS, orders: ORDERS, queued: QUEUED, technicians: TECHNICIANS, adminPin: ADMIN_PIN });
  console.log(`filled ${CUSTOMERS} customers, ${ORDERS} work orders, ${QUEUED} queued changes, ${TECHNICIANS} technicians in ${fmt(Date.now() - fillStart)}`);

  // Start-up: a reload until the lock screen answers, then the administrator PIN until the main screen.
  const reloadStart = Date.now();
  await page.reload();
  const keypad = page.getByRole('button', { name: ADMIN_PIN[0], exact: true });
  await keypad.waitFor({ timeout: 60_000 });
  console.log(`start-up to the lock screen: ${fmt(Date.now() - reloadStart)}`);
  const longest = await watchLongTasks(page);
  const unlockStart = Date.now();
  for (const digit of ADMIN_PIN) await page.getByRole('button', { name: digit, exact: true }).click();
  await page.getByRole('button', { name: 'Recibir Equipo' }).waitFor({ timeout: 60_000 });
  console.log(`administrator PIN with ${TECHNICIANS} technician accounts to the main screen: ${fmt(Date.now() - unlockStart)} (longest task ${fmt(await longest())})`);

  // Opening the intake form reads every customer.
  await watchLongTasks(page);
  const openStart = Date.now();
  await page.getByRole('button', { name: 'Recibir Equipo' }).click();
  const search = page.getByTestId('customer-search-input');
  await search.or(page.getByTestId('change-customer-btn')).first().waitFor();
  console.log(`intake form open with ${CUSTOMERS} customers: ${fmt(Date.now() - openStart)} (longest task ${fmt(await longest())})`);

  // Customer search: each keystroke until the page has painted its answer.
  const perKey = [];
  await page.waitForTimeout(500);
  if (await page.getByTestId('change-customer-btn').isVisible()) await page.getByTestId('change-customer-btn').click();
  await watchLongTasks(page);
  await search.click();
  for (const text of ['maría pérez', '0414500', 'v-1001', 'zzzz nadie']) {
    await search.fill('');
    perKey.push(...await typePerKey(page, '[data-testid="customer-search-input"]', text));
  }
  console.log(`customer search per keystroke over ${perKey.length} keystrokes: median ${fmt(median(perKey))}, worst ${fmt(Math.max(...perKey))} (longest task ${fmt(await longest())})`);

  // Saving an order (numbering counts every stored order) up to the print prompt; the save queues
  // two changes, which starts the exchange of the whole queue.
  await search.fill('v-10000001');
  await page.getByTestId('customer-option-cust_bench_1').click();
  await page.getByTestId('device-search-input').fill('Equipo de banco');
  await page.getByRole('button', { name: /Registrar como texto libre/ }).click();
  await page.getByLabel('Falla Manifestada por el Cliente *', { exact: true }).fill('No enciende');
  await watchLongTasks(page);
  const received = peer.received.length;
  const saveStart = Date.now();
  await page.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  await page.getByTestId('print-prompt-title').waitFor({ timeout: 60_000 });
  const saveMs = Date.now() - saveStart;
  const number = await page.getByRole('dialog').innerText().then((text) => /OT-\d{4}-\d+/.exec(text)?.[0]);
  console.log(`save to the print prompt: ${fmt(saveMs)} (number ${number}; longest task ${fmt(await longest())})`);

  const queueLeft = () => page.evaluate(() => new Promise((resolve) => {
    const request = indexedDB.open('QuintavelloroDB');
    request.onsuccess = () => {
      const count = request.result.transaction('sync_queue').objectStore('sync_queue').count();
      count.onsuccess = () => { resolve(count.result); request.result.close(); };
    };
  }));
  const deadline = Date.now() + 120_000;
  while (peer.received.length === received || (await queueLeft()) > 0) {
    if (Date.now() > deadline) throw new Error('the exchange did not end within 120 s');
    await page.waitForTimeout(50);
  }
  const body = peer.received.at(-1);
  const exchangeMs = Date.now() - saveStart;
  // A successful exchange stores the service's time; a refused reply leaves none.
  await page.waitForFunction(() => localStorage.getItem('quintavelloro_last_sync') !== null, null, { timeout: 10_000 })
    .catch(() => console.log('  the exchange did not succeed: no last sync time stored'));
  console.log(`exchange of ${body.mutations.length} queued changes and ${peer.records.work_orders.size} merged orders, from the save: ${fmt(exchangeMs)} (longest task ${fmt(await longest())})`);
  await page.getByTestId('print-prompt-confirm-btn').click();
  await page.getByTestId('thermal-receipt').waitFor();

  // A pull of a huge reply: every order of the service's copy comes back in one body.
  const sample = peer.records.work_orders.values().next().value;
  const huge = Array.from({ length: ORDERS }, (_, i) => ({ ...sample, id: `wo_bench_${i}`, internal_notes: `copia del servicio ${i}` }));
  peer.setReply(() => ({ server_updates: { work_orders: huge }, server_timestamp: 'bench-huge' }));
  await watchLongTasks(page);
  const pullStart = Date.now();
  await page.evaluate(() => window.dispatchEvent(new Event('online')));
  while ((await page.evaluate(() => localStorage.getItem('quintavelloro_last_sync'))) !== 'bench-huge') {
    if (Date.now() - pullStart > 120_000) throw new Error('the pull did not end within 120 s');
    await page.waitForTimeout(50);
  }
  const replyMb = JSON.stringify({ server_updates: { work_orders: huge } }).length / 1048576;
  console.log(`pull of ${ORDERS} orders in one ${replyMb.toFixed(1)} MB reply: ${fmt(Date.now() - pullStart)} (longest task ${fmt(await longest())})`);
  peer.setReply(null);
} finally {
  await browser.close();
  await peer.close();
  closeServer();
}
