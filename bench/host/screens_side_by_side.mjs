// Every screen that reads a whole table, in a workshop after years of use, in the real host beside
// Chromium in app mode on the same dist/ (figures only). Each program gets one profile, filled once
// (QV_BENCH_ORDERS orders, QV_BENCH_CUSTOMERS customers, QV_BENCH_MOVEMENTS cash movements, 36 a day
// up to today, QV_BENCH_PARTS parts); then QV_BENCH_PAIRS alternating cold starts (3 unless told)
// each do what staff do: unlock to the dashboard's figures, open the order list (first rows, chip
// counts), the page process's memory with the list open, keys in the list search 200 ms apart, the
// dashboard shown again, keys in the global search and a customer's document found, and the daily
// closing's figures. Times are measured in the page, from the action to the first frame that shows
// its answer. Needs QV_HOST_EXE and DISPLAY (bench/host/run.sh sets both).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium as playwright } from 'playwright-core';
import { startHost } from '../../tests/host/lib/hostHarness.mjs';
import { median, serveDist } from '../lib/chromiumPage.mjs';
import { descendants } from '../lib/processTree.mjs';
import { fillExpression, typeKeyInPage } from '../scale/workshopData.mjs';

const SIZES = {
  orders: Number(process.env.QV_BENCH_ORDERS ?? 60_000),
  customers: Number(process.env.QV_BENCH_CUSTOMERS ?? 20_000),
  movements: Number(process.env.QV_BENCH_MOVEMENTS ?? 100_000),
  parts: Number(process.env.QV_BENCH_PARTS ?? 2_000),
  queued: 0, technicians: 0, adminPin: '9173', perDay: 36,
};
const PAIRS = Number(process.env.QV_BENCH_PAIRS ?? 3);
const KEY_GAP_MS = 200;
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

async function until(evaluate, expression, what, timeoutMs = 120_000, pollMs = 20) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await evaluate(expression).catch(() => null);
    if (value !== null && value !== undefined && value !== false) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(pollMs);
  }
}

// ---- in the page: an action, then the time to the first animation frame at which each check holds

const INSTALL = `(() => {
  if (window.__qvBench) return true;
  const button = (text) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text);
  window.__qvBench = {
    at: {},
    button,
    run(name, action, checks) {
      const start = performance.now();
      const open = new Set(Object.keys(checks));
      const tick = () => {
        for (const key of [...open]) {
          let ok = false;
          try { ok = checks[key](); } catch { ok = false; }
          if (ok) { this.at[name + ':' + key] = performance.now() - start; open.delete(key); }
        }
        if (open.size > 0) requestAnimationFrame(tick);
      };
      action();
      requestAnimationFrame(tick);
      return true;
    },
    // A key typed into an input, and its time to the next painted frame.
    key: (selector, char) => (${typeKeyInPage})({ selector, char }),
  };
  return true;
})()`;

const timeOf = (evaluate, name, key) => until(evaluate, `window.__qvBench?.at[${JSON.stringify(`${name}:${key}`)}] ?? null`, `${name} ${key}`);

async function typeKeys(evaluate, selector, text) {
  const lags = [];
  for (const char of text) {
    const sent = Date.now();
    lags.push(await evaluate(`window.__qvBench.key(${JSON.stringify(selector)}, ${JSON.stringify(char)})`));
    await sleep(Math.max(0, KEY_GAP_MS - (Date.now() - sent)));
  }
  return lags;
}

/** Proportional memory of the page's own process (the web process or the renderer), in MB. */
function pageProcessMb(pid) {
  let largest = 0;
  for (const member of descendants(pid)) {
    try {
      const line = readFileSync(`/proc/${member}/cmdline`, 'utf8');
      if (!/WebKitWebProcess|--type=renderer/.test(line)) continue;
      const pss = /^Pss:\s+(\d+)/m.exec(readFileSync(`/proc/${member}/smaps_rollup`, 'utf8'));
      if (pss) largest = Math.max(largest, Number(pss[1]) / 1024);
    } catch { /* ended meanwhile */ }
  }
  return largest;
}

const LIST_SEARCH = 'input[placeholder^="Buscar por número de orden"]';
const PALETTE = 'input[placeholder^="Búsqueda global instantánea"]';
const RECENT_SHOWN = `() => document.querySelector('[data-testid=dashboard-recent-orders]')?.childElementCount > 0`;

/** What staff do after a cold start, measured; `pid` is the program's process. */
async function screens(evaluate, pid) {
  const figures = {};
  await until(evaluate, `!!document.querySelector('[data-testid=pin-lock-screen]') || [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === '9')`, 'the lock screen');
  await evaluate(INSTALL);
  const pin = JSON.stringify(SIZES.adminPin);
  await evaluate(`__qvBench.run('unlock', () => { for (const d of ${pin}) __qvBench.button(d).click(); }, { figures: ${RECENT_SHOWN} })`);
  figures.unlock = await timeOf(evaluate, 'unlock', 'figures');

  await sleep(500);
  await evaluate(`__qvBench.run('list', () => document.querySelector('[data-testid=tab-orders]').click(), {
    rows: () => !!document.querySelector('tbody tr[data-index]'),
    counts: () => [...document.querySelectorAll('button')].some((b) => b.textContent.trim() === 'Todas (${SIZES.orders + 1})'),
  })`);
  figures.listRows = await timeOf(evaluate, 'list', 'rows');
  figures.listCounts = await timeOf(evaluate, 'list', 'counts');
  await sleep(5000);
  figures.memory = pageProcessMb(pid);

  const listKeys = await typeKeys(evaluate, LIST_SEARCH, 'maría pérez 1900');
  figures.listKeys = listKeys;
  await evaluate(`(() => { const input = document.querySelector(${JSON.stringify(LIST_SEARCH)}); Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(input, ''); input.dispatchEvent(new Event('input', { bubbles: true })); return true; })()`);

  await sleep(500);
  await evaluate(`__qvBench.run('again', () => document.querySelector('[data-testid=tab-dashboard]').click(), { figures: ${RECENT_SHOWN} })`);
  figures.dashboardAgain = await timeOf(evaluate, 'again', 'figures');

  await sleep(500);
  await evaluate(`(__qvBench.button('Buscar OT, cliente, DNI...Ctrl+K') ?? [...document.querySelectorAll('button')].find((b) => b.textContent.includes('Buscar OT, cliente'))).click(), true`);
  await until(evaluate, `!!document.querySelector(${JSON.stringify(PALETTE)})`, 'the search palette');
  await sleep(300);
  const documentId = `v-${10_000_000 + SIZES.customers - 1}`;
  figures.searchKeys = await typeKeys(evaluate, PALETTE, documentId.slice(0, -1));
  await evaluate(`__qvBench.run('found', () => __qvBench.key(${JSON.stringify(PALETTE)}, ${JSON.stringify(documentId.at(-1))}), {
    customer: () => [...document.querySelectorAll('h3')].some((h) => h.textContent === 'Clientes (1)'),
  })`);
  figures.searchFound = await timeOf(evaluate, 'found', 'customer');
  await evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })), true`);

  await sleep(500);
  await evaluate(`__qvBench.run('closing', () => document.querySelector('[data-testid=dashboard-closing-btn]').click(), {
    figures: () => document.querySelectorAll('[data-testid=closing-movements] li').length === ${SIZES.perDay},
  })`);
  figures.closing = await timeOf(evaluate, 'closing', 'figures');
  return figures;
}

// ---- the two programs, each on its own filled profile

async function hostStart(home) {
  const host = await startHost({ home });
  await host.waitForPage(60_000);
  return { evaluate: (expression) => host.evaluate(expression), pid: host.pid, stop: () => host.stop() };
}

async function chromiumStart(url, profile) {
  // The last run's port file would name a closed port.
  rmSync(join(profile, 'DevToolsActivePort'), { force: true });
  const child = spawn('/usr/bin/chromium', [`--app=${url}`, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--window-size=1320,840'], { stdio: 'ignore' });
  let port = null;
  for (let attempt = 0; attempt < 500 && !port; attempt++) {
    try { port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]; } catch { await sleep(20); }
  }
  const browser = await playwright.connectOverCDP(`http://127.0.0.1:${port}`);
  let page = null;
  for (let attempt = 0; attempt < 500 && !page; attempt++) {
    page = browser.contexts().flatMap((context) => context.pages()).find((p) => p.url().startsWith(url)) ?? null;
    if (!page) await sleep(20);
  }
  return {
    evaluate: (expression) => page.evaluate(expression),
    pid: child.pid,
    stop: async () => {
      await browser.close().catch(() => {});
      child.kill('SIGTERM');
      await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
      await sleep(300);
    },
  };
}

async function fill(start) {
  const program = await start();
  try {
    await until(program.evaluate, `!!document.querySelector('[data-testid=initial-setup-modal-overlay]')`, 'the setup wizard');
    await program.evaluate(fillExpression(SIZES));
  } finally {
    await program.stop();
  }
}

const server = await serveDist();
const url = `${server.origin}/`;
const hostHome = mkdtempSync(join(tmpdir(), 'qv-bench-screens-host-'));
const chromiumProfile = mkdtempSync(join(tmpdir(), 'qv-bench-screens-chromium-'));
const programs = {
  host: () => hostStart(hostHome),
  Chromium: () => chromiumStart(url, chromiumProfile),
};
const only = process.env.QV_BENCH_ONLY === 'host' ? ['host'] : process.env.QV_BENCH_ONLY === 'chromium' ? ['Chromium'] : ['host', 'Chromium'];
const results = { host: [], Chromium: [] };
try {
  for (const name of only) await fill(programs[name]);
  for (let pair = 0; pair < PAIRS; pair++) {
    const order = pair % 2 === 0 ? only : [...only].reverse();
    for (const name of order) {
      const program = await programs[name]();
      try {
        results[name].push(await screens(program.evaluate, program.pid));
      } catch (error) {
        console.log(`  (${name} run ${pair + 1} failed: ${error.message})`);
      } finally {
        await program.stop();
      }
    }
  }
} finally {
  server.close();
  await sleep(1000);
  for (const folder of [hostHome, chromiumProfile]) {
    try { rmSync(folder, { recursive: true, force: true, maxRetries: 5 }); } catch { console.log(`  (${folder} left behind)`); }
  }
}

const cell = (runs, pick, unit, digits) => {
  const values = runs.map(pick).filter((v) => Number.isFinite(v));
  return values.length ? `${median(values).toFixed(digits)} ${unit} (${values.map((v) => v.toFixed(digits)).join('/')})` : 'not measured';
};
const row = (label, pick, unit = 'ms', digits = 0) =>
  console.log(`  ${label}: host ${cell(results.host, pick, unit, digits)}; Chromium ${cell(results.Chromium, pick, unit, digits)}`);
const keyRow = (label, pick) => {
  const side = (runs) => {
    const lags = runs.flatMap(pick);
    return lags.length ? `median ${median(lags).toFixed(1)} ms, p95 ${percentile(lags, 0.95).toFixed(1)} ms` : 'not measured';
  };
  console.log(`  ${label}: host ${side(results.host)}; Chromium ${side(results.Chromium)}`);
};
console.log(`Screens with ${SIZES.orders} orders, ${SIZES.customers} customers, ${SIZES.movements} movements, ${SIZES.parts} parts; host beside Chromium --app, ${PAIRS} alternating cold starts, medians (each run):`);
row('unlock to the dashboard\'s figures', (f) => f.unlock);
row('dashboard tab shown again', (f) => f.dashboardAgain);
row('order list opened to its first rows', (f) => f.listRows);
row('order list opened to its chip counts', (f) => f.listCounts);
keyRow(`key in the order-list search (${KEY_GAP_MS} ms apart) to the next frame`, (f) => f.listKeys);
row('global search: a customer\'s document found (from its last key)', (f) => f.searchFound);
keyRow(`key in the global search (${KEY_GAP_MS} ms apart) to the next frame`, (f) => f.searchKeys);
row('daily closing opened to its figures', (f) => f.closing);
row('page process with the order list open (proportional memory)', (f) => f.memory, 'MB');
