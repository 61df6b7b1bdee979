// The backup tab's export and restore of a workshop after years of use (20,000 customers, 60,000
// work orders, 100,000 cash movements, 2,000 parts and the catalogue) in the real host beside
// Chromium in app mode on the same dist/: fresh profiles, alternating runs, medians. For each:
// the time from the click to the success banner, the page process's peak resident memory during
// it, and its resident memory 10 s after the restore (whether the memory is given back); and, as
// the floors of both, the time the page takes to write and to read the same records by plain IndexedDB.
// Figures only. Needs QV_HOST_EXE and DISPLAY (bench/admin/run.sh sets both) and root (to reset
// the peak of a process). QV_BENCH_RUNS sets the runs of each (3); QV_BENCH_ONLY=host or chromium
// measures one side alone.
import { readFileSync, writeFileSync } from 'node:fs';
import { startHost } from '../../tests/host/lib/hostHarness.mjs';
import { median, serveDist } from '../lib/chromiumPage.mjs';
import { OPEN_AS_ADMINISTRATOR, openChromiumApp, sleep, until, WIZARD_SEEN } from '../lib/appWindows.mjs';
import { descendants } from '../lib/processTree.mjs';
import { fillWorkshopInPage } from '../scale/workshopData.mjs';

const RUNS = Number(process.env.QV_BENCH_RUNS ?? 3);
const SIZES = {
  customers: Number(process.env.QV_BENCH_CUSTOMERS ?? 20_000), orders: Number(process.env.QV_BENCH_ORDERS ?? 60_000),
  movements: Number(process.env.QV_BENCH_MOVEMENTS ?? 100_000), parts: Number(process.env.QV_BENCH_PARTS ?? 2_000),
  queued: 0, technicians: 0, adminPin: '9173',
};

// ---- the page process and its memory

const isPageProcess = (pid) => {
  try {
    const args = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
    return args.includes('WebKitWebProcess') || args.includes('--type=renderer');
  } catch {
    return false;
  }
};
const pageProcesses = (root) => descendants(root).filter(isPageProcess);
const statusKb = (pid, field) => {
  try {
    return Number(new RegExp(`${field}:\\s+(\\d+) kB`).exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1] ?? 0);
  } catch {
    return 0;
  }
};
/** Starts a fresh peak of resident memory (Linux: clear_refs 5 resets VmHWM). */
function resetPeaks(root) {
  for (const pid of pageProcesses(root)) {
    try { writeFileSync(`/proc/${pid}/clear_refs`, '5'); } catch { /* gone or not allowed */ }
  }
}
const largestMb = (root, field) => Math.max(0, ...pageProcesses(root).map((pid) => statusKb(pid, field))) / 1024;

// ---- the steps, driven the same way in both programs

const OPEN_BACKUP_TAB = `(() => {
  const tab = document.querySelector('[data-testid=backup-tab-btn]');
  if (tab) { tab.click(); return true; }
  document.querySelector('[data-testid=header-settings-btn]')?.click();
  return false;
})()`;
const COUNTS_SHOWN = `document.querySelector('[data-testid=backup-count-orders]')?.textContent === '${SIZES.orders + 1}'`;

// The export's file is kept from the download link, to be chosen again for the restore.
const START_EXPORT = `(() => {
  window.__qvBench = null;
  const original = URL.createObjectURL;
  URL.createObjectURL = (blob) => { window.__qvBackup = blob; return original.call(URL, blob); };
  const start = performance.now();
  document.querySelector('[data-testid=export-backup-btn]').click();
  const poll = () => document.querySelector('[data-testid=backup-success-alert]')
    ? (window.__qvBench = { ms: performance.now() - start, bytes: window.__qvBackup ? window.__qvBackup.size : 0 })
    : setTimeout(poll, 20);
  poll();
  return true;
})()`;

const START_RESTORE = `(() => {
  window.__qvBench = null;
  const input = document.querySelector('[data-testid=backup-file-input]');
  const transfer = new DataTransfer();
  transfer.items.add(new File([window.__qvBackup], 'backup.json', { type: 'application/json' }));
  input.files = transfer.files;
  input.dispatchEvent(new Event('change', { bubbles: true }));
  const confirm = () => {
    const button = document.querySelector('[data-testid=confirm-restore-btn]');
    if (!button) return setTimeout(confirm, 20);
    const start = performance.now();
    button.click();
    const poll = () => {
      const ok = document.querySelector('[data-testid=backup-success-alert]');
      const failed = document.querySelector('[data-testid=backup-error-alert]');
      if (ok && ok.textContent.includes('restaurada')) window.__qvBench = { ms: performance.now() - start };
      else if (failed) window.__qvBench = { error: failed.textContent };
      else setTimeout(poll, 20);
    };
    poll();
  };
  confirm();
  return true;
})()`;

const DONE = 'window.__qvBench';

// Every record read back by plain IndexedDB, 10,000 at a time in one read-only transaction: the floor of an export.
const PLAIN_READ = `new Promise((resolve, reject) => {
  const open = indexedDB.open('QuintavelloroDB');
  open.onerror = () => reject(String(open.error));
  open.onsuccess = () => {
    const db = open.result;
    const names = [...db.objectStoreNames];
    const start = performance.now();
    const tx = db.transaction(names, 'readonly');
    const readFrom = (index, after) => {
      if (index === names.length) return;
      const range = after === undefined ? undefined : IDBKeyRange.lowerBound(after, true);
      const store = tx.objectStore(names[index]);
      const keys = store.getAllKeys(range, 10000);
      const values = store.getAll(range, 10000);
      values.onsuccess = () => {
        const last = keys.result.at(-1);
        if (values.result.length < 10000) readFrom(index + 1, undefined);
        else readFrom(index, last);
      };
    };
    readFrom(0, undefined);
    tx.oncomplete = () => { db.close(); resolve(performance.now() - start); };
    tx.onerror = () => reject(String(tx.error));
  };
})`;

/** One program's run: fill, open the backup tab, export, restore. */
async function run({ root, evaluate, reload }) {
  await until(evaluate, WIZARD_SEEN, 'the setup wizard', 60_000);
  const fillStart = Date.now();
  await evaluate(`(${fillWorkshopInPage})(${JSON.stringify(SIZES)})`);
  const fillMs = Date.now() - fillStart;
  await evaluate(OPEN_AS_ADMINISTRATOR);
  await reload();
  await until(evaluate, OPEN_BACKUP_TAB, 'the backup tab', 120_000, 200);
  await until(evaluate, COUNTS_SHOWN, 'the counts', 120_000, 200);

  const readMs = await evaluate(PLAIN_READ);
  await sleep(3000);
  resetPeaks(root);
  await evaluate(START_EXPORT);
  const exported = await until(evaluate, DONE, 'the export', 600_000, 100);
  const exportPeak = largestMb(root, 'VmHWM');

  await sleep(3000);
  resetPeaks(root);
  await evaluate(START_RESTORE);
  const restored = await until(evaluate, DONE, 'the restore', 900_000, 100);
  if (restored.error) throw new Error(`restore failed: ${restored.error}`);
  const restorePeak = largestMb(root, 'VmHWM');
  await sleep(10_000);
  const after = largestMb(root, 'VmRSS');
  return { fillMs, readMs, exportMs: exported.ms, bytes: exported.bytes, exportPeak, restoreMs: restored.ms, restorePeak, after };
}

async function hostRun() {
  const host = await startHost();
  try {
    await host.waitForPage(60_000);
    const evaluate = (expression) => host.evaluate(expression);
    return await run({
      root: host.pid, evaluate,
      reload: async () => {
        await evaluate('(setTimeout(() => location.reload(), 50), true)');
        await sleep(500);
        await host.waitForPage(60_000);
      },
    });
  } finally {
    await host.stop();
  }
}

async function chromiumRun(url) {
  const chromium = await openChromiumApp(url);
  try {
    return await run({ root: chromium.pid, evaluate: chromium.evaluate, reload: () => chromium.page.reload() });
  } finally {
    await chromium.close();
  }
}

const server = await serveDist(process.env.QV_BENCH_DIST);
const results = { host: [], chromium: [] };
try {
  for (let pair = 0; pair < RUNS; pair++) {
    const order = pair % 2 === 0 ? ['host', 'chromium'] : ['chromium', 'host'];
    for (const which of order.filter((name) => !process.env.QV_BENCH_ONLY || name === process.env.QV_BENCH_ONLY)) {
      const result = which === 'host' ? await hostRun() : await chromiumRun(`${server.origin}/`);
      results[which].push(result);
      console.log(`  (${which} run ${pair + 1}: filled by plain IndexedDB writes in ${(result.fillMs / 1000).toFixed(1)} s, read in ${(result.readMs / 1000).toFixed(1)} s; export ${(result.exportMs / 1000).toFixed(1)} s, peak ${result.exportPeak.toFixed(0)} MB; `
        + `restore ${(result.restoreMs / 1000).toFixed(1)} s, peak ${result.restorePeak.toFixed(0)} MB, ${result.after.toFixed(0)} MB 10 s later)`);
    }
  }
} finally {
  server.close();
}

const figure = (runs, key, scale, unit, digits) => (runs.length
  ? `${(median(runs.map((r) => r[key])) / scale).toFixed(digits)} ${unit} (${runs.map((r) => (r[key] / scale).toFixed(digits)).join('/')})`
  : 'not measured');
const both = (label, key, scale, unit, digits = 0) =>
  console.log(`  ${label}: host ${figure(results.host, key, scale, unit, digits)}; Chromium ${figure(results.chromium, key, scale, unit, digits)}`);
const sizeOf = [...results.host, ...results.chromium][0]?.bytes ?? 0;
console.log(`Backup of ${SIZES.orders} orders, ${SIZES.customers} customers, ${SIZES.movements} cash movements, ${SIZES.parts} parts `
  + `(file ${(sizeOf / 1048576).toFixed(0)} MB), host beside Chromium --app, ${RUNS} alternating runs, medians:`);
both('the same records written by plain IndexedDB (10,000 a transaction), the floor of a restore', 'fillMs', 1000, 's', 1);
both('the same records read by plain IndexedDB (10,000 a request), the floor of an export', 'readMs', 1000, 's', 1);
both('export, click to banner', 'exportMs', 1000, 's', 1);
both('export, peak of the page process', 'exportPeak', 1, 'MB');
both('restore, click to banner', 'restoreMs', 1000, 's', 1);
both('restore, peak of the page process', 'restorePeak', 1, 'MB');
both('page process 10 s after the restore', 'after', 1, 'MB');
