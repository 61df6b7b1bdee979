// The real host under Xvfb with a private cupsd: a device received at the counter, its ticket
// preview's silent print lands at the printer's socket as the framed service receipt, byte for byte.
//
// Runs itself again under its own private cupsd (tests/printing/with_cupsd.mjs, default queue "escpos").
import { spawnSync } from 'node:child_process';
import { readFileSync, readdirSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const repo = resolve(here, '../..');

if (!process.env.QV_INTAKE_PRINT_INNER) {
  const run = spawnSync(process.execPath, [join(repo, 'tests/printing/with_cupsd.mjs'), '--default', 'escpos', '--',
    process.execPath, '--experimental-websocket', fileURLToPath(import.meta.url)],
  { stdio: 'inherit', cwd: repo, env: { ...process.env, QV_INTAKE_PRINT_INNER: '1' } });
  process.exit(run.status ?? 1);
}

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Starts the host, runs the body, always stops it; the web engine's helpers may still be writing
 * their cache for a moment after the host ends, so removing the temporary home is retried. */
async function withHost(body) {
  const host = await startHost({});
  try {
    return await body(host);
  } finally {
    for (let attempt = 1; ; attempt++) {
      try {
        await host.stop();
        break;
      } catch (error) {
        if (attempt === 5) { console.warn(`temporary folders left behind: ${error.message}`); break; }
        await sleep(500);
      }
    }
  }
}

async function buildExpectedText(order, customer, settings) {
  const { createServer } = await import('vite');
  // No dependency discovery: it would crawl the whole checkout, build folders included, before the
  // first module loads (tens of seconds, past the module runner's time-out on a busy machine).
  const server = await createServer({ configFile: false, root: repo, logLevel: 'error', appType: 'custom',
    server: { middlewareMode: true, hmr: false, watch: null }, optimizeDeps: { noDiscovery: true, entries: [] } });
  try {
    const { buildServiceReceipt } = await server.ssrLoadModule('/ui/printing/serviceReceipt.ts');
    // Built as the Linux host's page builds it: its channel names the platform.
    globalThis.window = { __QUINTAVELLORO_IPC__: { platform: 'linux' } };
    return buildServiceReceipt(order, customer, settings, settings.ticket_width || '80mm');
  } finally {
    delete globalThis.window;
    await server.close();
  }
}

/** Receives a device typed as free text, accepts the print prompt and clicks the silent print. */
async function receiveAndPrintSilently(host, fault) {
  await host.evaluate(`qvTest.button('Recibir Equipo').click(), true`);
  await until(host, `!!document.querySelector('[data-testid=device-search-input]')`, 'the intake form');
  await host.evaluate(`(() => {
    qvTest.type(document.querySelector('[data-testid=device-search-input]'), 'Samsung Galaxy A54 azul');
    qvTest.button('Registrar como texto libre: “Samsung Galaxy A54 azul”Modelo Nuevo')?.click();
    qvTest.type(document.querySelector('textarea[required]'), ${JSON.stringify(fault)});
    return true;
  })()`);
  await sleep(100);
  await host.evaluate(`qvTest.button('Registrar e Ingresar Orden').click(), true`);
  await until(host, `!!document.querySelector('[data-testid=print-prompt-confirm-btn]')`, 'the print prompt');
  await host.evaluate(`document.querySelector('[data-testid=print-prompt-confirm-btn]').click(), true`);
  await until(host, `!!document.querySelector('[data-testid=silent-print-btn]')`, 'the ticket preview');
  check(await host.evaluate(`document.body.textContent.includes('Linux Nativo')`), 'the preview shows the host badge');
  await host.evaluate(`document.querySelector('[data-testid=silent-print-btn]').click(), true`);
  await until(host, `!!document.querySelector('[data-testid=ticket-message]')`, 'the print message', 30000);
  return host.evaluate(`document.querySelector('[data-testid=ticket-message]').textContent`);
}

const receivedJobs = () => readdirSync(process.env.QV_RECEIVED_DIR).filter((f) => f.endsWith('.bin')).sort();

await runTests({
  'silent print from the ticket preview reaches the printer framed and unchanged': () => withHost(async (host) => {
    await openAsAdministrator(host, { name: 'Taller Ñandú', thermal_printer_name: '' });
    const fault = 'Pantalla rota — no enciende';
    const message = await receiveAndPrintSilently(host, fault);
    check(message.includes('¡Ticket impreso silenciosamente en impresora predeterminada!'), `success message, got: ${message}`);

    const stored = await host.evaluate(`qvTest.db(async (db) => {
      const tx = db.transaction(['work_orders', 'customers', 'settings']);
      const orders = await qvTest.request(tx.objectStore('work_orders').getAll());
      const order = orders.find((o) => o.reported_issue === ${JSON.stringify(fault)});
      const customer = (await qvTest.request(tx.objectStore('customers').get(order.customer_id))) ?? null;
      const settings = await qvTest.request(tx.objectStore('settings').get('workshop_default'));
      return { order, customer, settings };
    })`);
    equal([stored.order.brand, stored.order.model], ['Samsung', 'Galaxy A54 azul'], 'the free-text device');

    const deadline = Date.now() + 15000;
    while (Date.now() < deadline && receivedJobs().length === 0) await sleep(100);
    const jobs = receivedJobs();
    equal(jobs.length, 1, 'one job at the printer');
    const bytes = readFileSync(join(process.env.QV_RECEIVED_DIR, jobs[0]));

    const text = await buildExpectedText(stored.order, stored.customer, stored.settings);
    check(text.includes('TALLER ÑANDÚ') && text.includes('—'), 'the receipt carries non-ASCII text');
    check(text.endsWith('QUINTAVELLORO v1.0 — Linux Nativo'), 'the receipt closes naming the Linux build');
    const expected = Buffer.concat([
      Buffer.from([0x1b, 0x40]), Buffer.from(text, 'utf8'), Buffer.from([0x0a, 0x0a, 0x0a, 0x0a]), Buffer.from([0x1d, 0x56, 0x41, 0x03]),
    ]);
    check(bytes.equals(expected), `the printer received other bytes (${bytes.length} vs ${expected.length} expected)`);
  }),

  'a print to a missing printer shows the host error and keeps the preview open': () => withHost(async (host) => {
    const before = receivedJobs().length;
    await openAsAdministrator(host, { thermal_printer_name: 'Impresora Inexistente' });
    const message = await receiveAndPrintSilently(host, 'No carga');
    check(message.trim() !== '' && !message.includes('¡Ticket impreso'), `an error message, got: ${message}`);
    console.log(`  error shown: ${message}`);
    await sleep(1600);
    check(await host.evaluate(`!!document.querySelector('[data-testid=thermal-receipt]')`), 'the preview stays open');
    equal(receivedJobs().length, before, 'no job reached the printer');
  }),
});
