// The settings dialog on a workshop after years of use, in Debian's Chromium against the built
// interface (figures only, nothing asserted): opening the dialog with 300 technician accounts, and
// the backup tab's export and restore of 20,000 customers and 60,000 work orders (time, the page's
// peak memory, the file's size). Needs the built interface in dist/ (npm run build).
import { mkdtempSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { execFileSync } from 'node:child_process';
import os from 'node:os';
import path from 'node:path';
import { launchChromium, serveDist } from '../lib/chromiumPage.mjs';
import { fillWorkshop } from '../scale/workshopData.mjs';

const CUSTOMERS = Number(process.env.QV_BENCH_CUSTOMERS ?? 20_000);
const ORDERS = Number(process.env.QV_BENCH_ORDERS ?? 60_000);
const TECHNICIANS = Number(process.env.QV_BENCH_TECHNICIANS ?? 300);

const { origin, close: closeServer } = await serveDist();
const work = mkdtempSync(path.join(os.tmpdir(), 'qv-admin-bench-'));

const browser = await launchChromium();
const fmt = (ms) => `${ms.toFixed(0)} ms`;
const mb = (bytes) => `${(bytes / 1024 / 1024).toFixed(1)} MB`;

/** The renderer processes of the browser (the page's process among them). */
function rendererPids() {
  const out = execFileSync('ps', ['-eo', 'pid=,args='], { encoding: 'utf8' });
  return out.split('\n').filter((line) => line.includes('chromium') && line.includes('--type=renderer')).map((line) => Number(line.trim().split(/\s+/)[0]));
}
/** Starts a fresh peak of resident memory for each renderer (Linux: clear_refs 5 resets VmHWM). */
function resetPeaks() {
  for (const pid of rendererPids()) {
    try { writeFileSync(`/proc/${pid}/clear_refs`, '5'); } catch { /* gone or not allowed */ }
  }
}
/** The largest peak resident memory of the renderers since the last reset. */
function peakResident() {
  let peak = 0;
  for (const pid of rendererPids()) {
    try {
      const hwm = /VmHWM:\s+(\d+) kB/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'));
      if (hwm) peak = Math.max(peak, Number(hwm[1]) * 1024);
    } catch { /* gone */ }
  }
  return peak;
}
/** Samples the page's JavaScript heap every 100 ms; the returned function stops and answers the peak. */
async function sampleHeap(cdp) {
  let peak = 0;
  let running = true;
  const loop = (async () => {
    while (running) {
      const { usedSize } = await cdp.send('Runtime.getHeapUsage').catch(() => ({ usedSize: 0 }));
      peak = Math.max(peak, usedSize);
      await new Promise((r) => setTimeout(r, 100));
    }
  })();
  return async () => {
    running = false;
    await loop;
    return peak;
  };
}

try {
  const context = await browser.newContext({ viewport: { width: 1320, height: 840 }, acceptDownloads: true });
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
  await page.goto(origin);
  await page.getByText('Configuración Inicial Segura').waitFor({ timeout: 60_000 });

  const fillStart = Date.now();
  await fillWorkshop(page, { customers: CUSTOMERS, orders: ORDERS, queued: 0, technicians: TECHNICIANS, adminPin: '9173' });
  // With technician accounts the interface starts locked: the administrator PIN (kept in clear here) opens it.
  await page.reload();
  await page.getByRole('button', { name: '9', exact: true }).waitFor({ timeout: 120_000 });
  for (const digit of '9173') await page.getByRole('button', { name: digit, exact: true }).click();
  await page.getByRole('button', { name: 'Recibir Equipo' }).waitFor({ timeout: 120_000 });
  await page.getByTestId('header-settings-btn').and(page.locator(':not([inert] *)')).waitFor({ timeout: 60_000 });
  console.log(`filled ${CUSTOMERS} customers, ${ORDERS} work orders, ${TECHNICIANS} technician accounts in ${fmt(Date.now() - fillStart)}`);

  // Opening the dialog: from the click to the next painted frame, measured inside the page.
  const openMs = (button) => page.evaluate((id) => new Promise((resolve) => {
    const start = performance.now();
    document.querySelector(`[data-testid="${id}"]`).click();
    requestAnimationFrame(() => setTimeout(() => resolve(document.querySelector('[data-testid="workshop-settings-modal"]') ? performance.now() - start : NaN)));
  }), button);
  for (const [button, what] of [['header-settings-btn', 'workshop tab'], ['header-technicians-btn', 'accounts tab']]) {
    const times = [];
    for (let run = 0; run < 5; run++) {
      times.push(await openMs(button));
      await page.getByTestId('close-settings-btn').click();
      await page.getByTestId('workshop-settings-modal').waitFor({ state: 'hidden' });
    }
    times.sort((a, b) => a - b);
    console.log(`settings dialog open on the ${what} with ${TECHNICIANS} technician accounts: median ${fmt(times[2])}, worst ${fmt(times[4])}`);
  }

  // Export.
  await page.getByTestId('header-settings-btn').click();
  await page.getByTestId('backup-tab-btn').click();
  await page.getByTestId('backup-count-orders').getByText(String(ORDERS + 1)).waitFor({ timeout: 60_000 });
  resetPeaks();
  let stopHeap = await sampleHeap(cdp);
  const exportStart = Date.now();
  const download = page.waitForEvent('download', { timeout: 600_000 });
  await page.getByTestId('export-backup-btn').click();
  const file = path.join(work, 'backup.json');
  await (await download).saveAs(file);
  await page.getByTestId('backup-success-alert').waitFor({ timeout: 600_000 });
  const exportMs = Date.now() - exportStart;
  console.log(`export of ${CUSTOMERS} customers + ${ORDERS} orders (and the catalogue): ${fmt(exportMs)}, file ${mb(statSync(file).size)}, `
    + `peak page memory ${mb(peakResident())} resident, ${mb(await stopHeap())} JavaScript heap`);

  // Restore of that file.
  resetPeaks();
  stopHeap = await sampleHeap(cdp);
  const restoreStart = Date.now();
  await page.getByTestId('backup-file-input').setInputFiles(file);
  await page.getByTestId('confirm-restore-btn').click();
  let sawProgress = false;
  await page.getByTestId('restore-progress').waitFor({ timeout: 60_000 }).then(() => { sawProgress = true; }, () => {});
  await page.getByTestId('backup-success-alert').getByText('restaurada').waitFor({ timeout: 900_000 });
  console.log(`restore of that file: ${fmt(Date.now() - restoreStart)}, peak page memory ${mb(peakResident())} resident, `
    + `${mb(await stopHeap())} JavaScript heap${sawProgress ? ', progress shown' : ''}`);
} finally {
  await browser.close();
  closeServer();
  rmSync(work, { recursive: true, force: true });
}
