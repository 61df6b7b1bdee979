// Writes the two backup files the restore tests read, from the built interface in Debian's Chromium:
//   tests/fixtures/backup/facility-export.json  written by dexie-export-import's own exportDB on the
//                                               page's database, opened without a declared schema
//   tests/fixtures/backup/app-export.json       downloaded through the backup tab's export button
// Both hold a workshop after a first run plus records with values JSON cannot carry (an unset field,
// NaN, infinities, a list with an extra property, a date). The catalogue is cut to three models to
// keep the files small.
//
//   npx vite build && node tools/backup-fixtures/make-fixtures.mjs
import { spawn } from 'node:child_process';
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = resolve(dirname(fileURLToPath(import.meta.url)), '../..');
const out = join(repo, 'tests/fixtures/backup');
const port = Number(process.env.QV_FIXTURE_PORT ?? 5699);
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const server = spawn(process.execPath, [join(repo, 'node_modules/vite/bin/vite.js'), 'preview', '--host', '127.0.0.1', '--port', String(port), '--strictPort'], { cwd: repo, stdio: 'ignore' });
const browser = await chromium.launch({ executablePath: '/usr/bin/chromium', args: ['--no-sandbox', '--disable-gpu'] });
try {
  for (let i = 0; i < 100; i++) {
    if (await fetch(`http://127.0.0.1:${port}/`).then(() => true, () => false)) break;
    await sleep(200);
  }
  const page = await (await browser.newContext({ acceptDownloads: true })).newPage();
  await page.goto(`http://127.0.0.1:${port}/`);
  await page.getByTestId('setup-workshop-name').fill('Taller Fixture Ñandú');
  await page.getByTestId('setup-admin-pin').fill('4826');
  await page.getByTestId('setup-admin-pin-confirm').fill('4826');
  await page.getByTestId('setup-tech-name').fill('Ana');
  await page.getByTestId('setup-tech-pin').fill('7391');
  await page.getByTestId('setup-submit-btn').click();
  await page.getByTestId('initial-setup-modal-overlay').waitFor({ state: 'hidden' });

  // Special values, written straight into the tables, and a catalogue cut short.
  await page.evaluate(() => new Promise((resolve, reject) => {
    const open = indexedDB.open('QuintavelloroDB');
    open.onerror = () => reject(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction(['work_orders', 'customers', 'devices', 'cash_movements', 'sync_queue'], 'readwrite');
      const orders = tx.objectStore('work_orders');
      orders.get('sample_order_demo').onsuccess = (event) => {
        const sample = event.target.result;
        const pattern = Object.assign([1, 5, 9], { drawnBy: 'cliente' });
        orders.put({ ...sample, id: 'wo_1767225600000', order_number: 'OT-2026-0002', ready_at: undefined, delivered_at: undefined,
          labor_price: NaN, parts_total: Infinity, discount: -Infinity, security_type: 'PATTERN', security_pattern: pattern,
          reported_issue: 'Pantalla rota — no enciende', customer_id: 'cust_1767225600000' });
      };
      tx.objectStore('customers').put({ id: 'cust_1767225600000', name: 'José Pérez', phone: '0414-5550101', document_id: 'V-1',
        created_at: '2026-01-01T00:00:00.000Z', visited_on: new Date('2026-01-01T00:00:00.000Z') });
      tx.objectStore('cash_movements').put({ id: 'mov_1767225600000', type: 'REPAIR_ADVANCE', amount: 20, payment_method: 'CASH',
        description: 'Adelanto OT-2026-0002', reference_order_id: 'wo_1767225600000', created_at: '2026-01-01T00:00:00.000Z', synced: false });
      tx.objectStore('sync_queue').add({ entity: 'customers', action: 'CREATE', record_id: 'cust_1767225600000',
        data: { id: 'cust_1767225600000', name: 'José Pérez' }, client_timestamp: '2026-01-01T00:00:00.000Z' });
      const devices = tx.objectStore('devices');
      devices.getAllKeys().onsuccess = (event) => { for (const key of event.target.result.slice(3)) devices.delete(key); };
      tx.oncomplete = () => { db.close(); resolve(true); };
      tx.onerror = () => reject(tx.error);
    };
  }));

  // The facility itself, on the database opened without a declared schema.
  await page.addScriptTag({ path: join(repo, 'node_modules/dexie/dist/dexie.js') });
  await page.addScriptTag({ path: join(repo, 'node_modules/dexie-export-import/dist/dexie-export-import.js') });
  const facility = await page.evaluate(async () => {
    const db = new globalThis.Dexie('QuintavelloroDB');
    await db.open();
    const blob = await globalThis.DexieExportImport.exportDB(db, { prettyJson: true });
    db.close();
    return blob.text();
  });

  // This program's own export button.
  await page.getByTestId('header-settings-btn').click();
  await page.getByTestId('backup-tab-btn').click();
  const download = page.waitForEvent('download');
  await page.getByTestId('export-backup-btn').click();
  const app = await (await download).createReadStream();
  const chunks = [];
  for await (const chunk of app) chunks.push(chunk);

  mkdirSync(out, { recursive: true });
  writeFileSync(join(out, 'facility-export.json'), facility);
  writeFileSync(join(out, 'app-export.json'), Buffer.concat(chunks));
  console.log(`written: ${join(out, 'facility-export.json')} (${facility.length} characters), app-export.json (${Buffer.concat(chunks).length} bytes)`);
} finally {
  await browser.close();
  server.kill();
}
