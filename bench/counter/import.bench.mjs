// The inventory import with 20,000 rows, in Debian's Chromium against the built interface (figures
// only, nothing asserted): a CSV and an .xlsx, each from choosing the file to the preview shown, the
// longest main-thread task while it was read (whether the page froze), and from the confirmation
// to the parts stored and listed. Needs the built interface in dist/ (npm run build).
import { mkdtempSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { utils, write } from '@e965/xlsx';
import { launchChromium, serveDist, watchLongTasks } from '../lib/chromiumPage.mjs';

const ROWS = Number(process.env.QV_BENCH_IMPORT_ROWS ?? 20_000);

const { origin, close: closeServer } = await serveDist();

// The files: template columns, Spanish-locale numbers in the CSV, number cells in the workbook.
const folder = mkdtempSync(path.join(tmpdir(), 'qv-import-bench-'));
const header = ['nombre', 'sku', 'barcode', 'categoria', 'marca', 'modelos_compatibles', 'costo', 'precio_venta', 'stock', 'stock_minimo', 'ubicacion'];
const categories = ['Pantalla', 'Batería', 'Puerto de carga', 'Flex', 'Cámara', 'Funda', 'Herramienta'];
const row = (i) => [`Repuesto ${i} ${categories[i % 7]}`, `SKU-${i}`, String(7_500_000_000_000 + i), categories[i % 7], 'Marca',
  `Modelo ${i % 300}, Modelo ${(i + 1) % 300}`, (i % 500) / 10 + 1.5, (i % 500) / 5 + 3.25, i % 40, 2, `Gaveta ${i % 90}`];
const rows = Array.from({ length: ROWS }, (_, i) => row(i));
const csvPath = path.join(folder, 'inventario.csv');
writeFileSync(csvPath, [header.join(';'), ...rows.map((r) => r.map((v) => (typeof v === 'number' ? String(v).replace('.', ',') : v)).join(';'))].join('\r\n'));
const book = utils.book_new();
utils.book_append_sheet(book, utils.aoa_to_sheet([header, ...rows]), 'Inventario');
const xlsxPath = path.join(folder, 'inventario.xlsx');
writeFileSync(xlsxPath, write(book, { type: 'buffer', bookType: 'xlsx' }));

const browser = await launchChromium();
const fmt = (ms) => `${ms.toFixed(0)} ms`;
const kib = (file) => `${(statSync(file).size / 1024).toFixed(0)} KiB`;

async function importOnce(file) {
  const context = await browser.newContext({ viewport: { width: 1320, height: 840 } });
  const page = await context.newPage();
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.route('http://localhost:3000/**', (route) => route.abort());
  await page.goto(origin);
  await page.getByText('Configuración Inicial Segura').waitFor({ timeout: 60_000 });
  await page.getByTestId('setup-workshop-name').fill('Taller Importación');
  await page.getByTestId('setup-admin-pin').fill('4826');
  await page.getByTestId('setup-admin-pin-confirm').fill('4826');
  await page.getByTestId('setup-submit-btn').click();
  await page.getByTestId('tab-inventory').click();
  await page.getByTestId('import-inventory-btn').click();

  const longest = await watchLongTasks(page);
  const readStart = Date.now();
  await page.getByTestId('file-input').setInputFiles(file);
  await page.getByText(`Listos: ${ROWS}`).waitFor({ timeout: 120_000 });
  const readMs = Date.now() - readStart;
  const readLongest = await longest();

  await watchLongTasks(page);
  const storeStart = Date.now();
  await page.getByTestId('confirm-import-button').click();
  await page.getByTestId('inventory-import-dialog').waitFor({ state: 'hidden', timeout: 120_000 });
  await page.getByTestId('low-stock-badge').waitFor({ timeout: 120_000 });
  const storeMs = Date.now() - storeStart;
  const storeLongest = await longest();
  const stored = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('QuintavelloroDB');
    open.onsuccess = () => {
      const tx = open.result.transaction(['inventory', 'sync_queue']);
      const parts = tx.objectStore('inventory').count();
      const queued = tx.objectStore('sync_queue').count();
      tx.oncomplete = () => { open.result.close(); resolve({ parts: parts.result, queued: queued.result }); };
    };
  }));
  await context.close();
  return { readMs, readLongest, storeMs, storeLongest, stored };
}

try {
  for (const [label, file] of [['CSV (semicolons, decimal commas)', csvPath], ['.xlsx', xlsxPath]]) {
    const r = await importOnce(file);
    console.log(`import ${ROWS} rows from ${label}, ${kib(file)}: read to preview ${fmt(r.readMs)} (longest main-thread task ${fmt(r.readLongest)}), `
      + `confirm to stored and listed ${fmt(r.storeMs)} (longest task ${fmt(r.storeLongest)}); stored ${r.stored.parts} parts, ${r.stored.queued} queue entries`);
  }
} finally {
  await browser.close();
  closeServer();
  rmSync(folder, { recursive: true, force: true });
}
