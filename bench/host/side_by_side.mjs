// The real host beside Chromium in app mode on the same dist/ (what a workshop would otherwise run):
// fresh profiles, 1320x840, the same Xvfb display, alternating runs, medians and their ratio.
//   - cold start: from spawning the program to the setup wizard on screen;
//   - memory: distinct resident pages of the whole process tree 5 s after the first screen
//     (each physical page counted once, read from /proc/PID/pagemap; needs root, else it says so);
//   - typing: the intake form's catalogue search typed through the X server at 30 ms per key:
//     each key's time from being sent to the first frame painted after it, and how far the last
//     paint trails the last key.
// Figures only. Needs QV_HOST_EXE and DISPLAY (bench/host/run.sh sets both). QV_BENCH_PAIRS sets the
// number of pairs (5); QV_BENCH_ONLY=host or chromium measures one side alone, to try a change quickly.
import { execFileSync } from 'node:child_process';
import { closeSync, openSync, readFileSync, readSync } from 'node:fs';
import { startHost } from '../../tests/host/lib/hostHarness.mjs';
import { OPEN_AS_ADMINISTRATOR, openChromiumApp, sleep, until, WIZARD_SEEN } from '../lib/appWindows.mjs';
import { median, serveDist } from '../lib/chromiumPage.mjs';
import { descendants } from '../lib/processTree.mjs';

const PAIRS = Number(process.env.QV_BENCH_PAIRS ?? 5);
const TYPED = 'samsung galaxy a54 azul marino';
const KEY_DELAY_MS = 30;
const percentile = (values, p) => [...values].sort((a, b) => a - b)[Math.min(values.length - 1, Math.floor(values.length * p))];

// ---- process tree and its distinct resident pages

/** Physical page frames resident in a process's mappings that have any resident page. */
function addResidentFrames(pid, frames) {
  const smaps = readFileSync(`/proc/${pid}/smaps`, 'utf8').split('\n');
  const ranges = [];
  let current = null;
  for (const line of smaps) {
    const range = /^([0-9a-f]+)-([0-9a-f]+) /.exec(line);
    if (range) current = [parseInt(range[1], 16), parseInt(range[2], 16)];
    else if (current && line.startsWith('Rss:') && Number(line.split(/\s+/)[1]) > 0) ranges.push(current);
  }
  const fd = openSync(`/proc/${pid}/pagemap`, 'r');
  const chunk = Buffer.alloc(8 * 65536);
  try {
    for (const [start, end] of ranges) {
      for (let page = start / 4096; page < end / 4096;) {
        const count = Math.min(65536, end / 4096 - page);
        const read = readSync(fd, chunk, 0, count * 8, page * 8);
        for (let at = 0; at + 8 <= read; at += 8) {
          const high = chunk.readUInt32LE(at + 4);
          if (high & 0x80000000) frames.add((high & 0x7fffff) * 4294967296 + chunk.readUInt32LE(at));
        }
        page += count;
      }
    }
  } finally {
    closeSync(fd);
  }
}

/** MB of distinct physical pages resident in the tree, or null when page frames cannot be read (not root). */
function treeMemoryMb(pid) {
  if (process.getuid?.() !== 0) return null;
  const frames = new Set();
  for (const member of descendants(pid)) {
    try { addResidentFrames(member, frames); } catch { /* ended meanwhile */ }
  }
  frames.delete(0);
  return (frames.size * 4096) / 1048576;
}

// ---- the page, driven the same way in both programs


const OPEN_INTAKE = `(() => {
  const button = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Recibir Equipo');
  if (!button) return false;
  button.click();
  return true;
})()`;

// The wall-clock time of the first frame painted after each key (a message posted from the next
// animation frame runs once that frame is painted), in the order the keys arrived.
const WATCH_KEYS = `(() => {
  const input = document.querySelector('[data-testid=device-search-input]');
  if (!input) return false;
  window.__qvPaints = [];
  input.addEventListener('keydown', () => {
    const index = window.__qvPaints.length;
    window.__qvPaints.push(0);
    requestAnimationFrame(() => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => { window.__qvPaints[index] = performance.timeOrigin + performance.now(); };
      channel.port2.postMessage(0);
    });
  }, true);
  input.focus();
  return true;
})()`;

const pause = new Int32Array(new SharedArrayBuffer(4));
const sleepSync = (ms) => ms > 0 && Atomics.wait(pause, 0, 0, ms);



/**
 * Types into the focused window through the X server, one key every KEY_DELAY_MS, and returns each
 * key's time from being sent to the first frame painted after it, and how far the last paint trails
 * the last key.
 */
async function typeAndMeasure(evaluate, windowId) {
  await until(evaluate, WATCH_KEYS, 'the search box');
  execFileSync('xdotool', ['windowfocus', '--sync', windowId]);
  await sleep(300);
  const sent = [];
  const first = Date.now();
  for (const [i, key] of [...TYPED].entries()) {
    sleepSync(first + i * KEY_DELAY_MS - Date.now());
    sent.push(Date.now());
    execFileSync('xdotool', ['key', key === ' ' ? 'space' : key]);
  }
  const paints = await until(evaluate, `window.__qvPaints.length >= ${TYPED.length} && window.__qvPaints.every((t) => t > 0)
    && document.querySelector('[data-testid=device-search-input]').value === ${JSON.stringify(TYPED)} ? window.__qvPaints : null`,
  'the typed text', 20000, 20);
  return { lags: sent.map((at, i) => paints[i] - at), trail: Math.max(0, paints.at(-1) - sent.at(-1)) };
}

// ---- one run of each program

async function hostRun({ typing }) {
  const spawnedAt = Date.now();
  const host = await startHost();
  try {
    const seen = await until(host.evaluate.bind(host), WIZARD_SEEN, 'the setup wizard', 60000, 10);
    const start = seen - spawnedAt;
    await sleep(5000);
    const memory = treeMemoryMb(host.pid);
    let keys = null;
    if (typing) {
      await host.evaluate(OPEN_AS_ADMINISTRATOR);
      await host.evaluate('(setTimeout(() => location.reload(), 50), true)');
      await sleep(500);
      await host.waitForPage();
      await until(host.evaluate.bind(host), OPEN_INTAKE, 'the header');
      keys = await typeAndMeasure(host.evaluate.bind(host), await host.windowId());
    }
    return { start, memory, keys };
  } finally {
    await host.stop();
  }
}

async function chromiumWindow(pid) {
  for (let attempt = 0; attempt < 100; attempt++) {
    try {
      const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(pid)], { encoding: 'utf8' }).split('\n').filter(Boolean);
      if (ids.length) return ids.at(-1);
    } catch { /* not mapped yet */ }
    await sleep(100);
  }
  throw new Error('the Chromium window did not appear');
}

async function chromiumRun(url, { typing }) {
  const spawnedAt = Date.now();
  const chromium = await openChromiumApp(url);
  try {
    const { evaluate, page } = chromium;
    const seen = await until(evaluate, WIZARD_SEEN, 'the setup wizard', 60000, 10);
    const start = seen - spawnedAt;
    await sleep(5000);
    const memory = treeMemoryMb(chromium.pid);
    let keys = null;
    if (typing) {
      await evaluate(OPEN_AS_ADMINISTRATOR);
      await page.reload();
      await until(evaluate, OPEN_INTAKE, 'the header');
      keys = await typeAndMeasure(evaluate, await chromiumWindow(chromium.pid));
    }
    return { start, memory, keys };
  } finally {
    await chromium.close();
  }
}

// ---- alternating pairs

const server = await serveDist();
const url = `${server.origin}/`;
const host = { start: [], memory: [], lags: [], trail: [] };
const browser = { start: [], memory: [], lags: [], trail: [] };
const keep = (into, run) => {
  into.start.push(run.start);
  if (run.memory !== null) into.memory.push(run.memory);
  if (run.keys) {
    into.lags.push(...run.keys.lags);
    into.trail.push(run.keys.trail);
  }
};
try {
  for (let pair = 0; pair < PAIRS; pair++) {
    const typing = pair < 3;
    const order = pair % 2 === 0 ? ['host', 'chromium'] : ['chromium', 'host'];
    for (const which of order.filter((name) => !process.env.QV_BENCH_ONLY || name === process.env.QV_BENCH_ONLY)) {
      if (which === 'host') keep(host, await hostRun({ typing }));
      else keep(browser, await chromiumRun(url, { typing }));
    }
  }
} finally {
  server.close();
}

const line = (label, a, b, unit, digits = 0) => {
  const alone = (name, values) => console.log(`${label}: ${name} ${median(values).toFixed(digits)} ${unit} (${values.map((v) => v.toFixed(digits)).join('/')})`);
  if (!a.length || !b.length) {
    if (a.length) return alone('host', a);
    if (b.length) return alone('Chromium', b);
    return console.log(`${label}: not measured`);
  }
  const [ma, mb] = [median(a), median(b)];
  console.log(`${label}: host ${ma.toFixed(digits)} ${unit}, Chromium ${mb.toFixed(digits)} ${unit}, ratio ${(ma / mb).toFixed(2)}` +
    ` (host ${a.map((v) => v.toFixed(digits)).join('/')}; Chromium ${b.map((v) => v.toFixed(digits)).join('/')})`);
};
console.log(`Host beside Chromium --app on the same dist/, ${PAIRS} alternating pairs, medians:`);
line('  cold start to the setup wizard on screen', host.start, browser.start, 'ms');
if (process.getuid?.() === 0) line('  memory of the process tree 5 s after the first screen (distinct resident pages)', host.memory, browser.memory, 'MB', 1);
else console.log('  memory of the process tree: needs root to read page frames');
line(`  keystroke-to-paint, intake search typed at ${KEY_DELAY_MS} ms per key (median of every key)`, host.lags, browser.lags, 'ms', 1);
if (host.lags.length && browser.lags.length) {
  console.log(`  keystroke-to-paint 95th percentile: host ${percentile(host.lags, 0.95).toFixed(1)} ms, Chromium ${percentile(browser.lags, 0.95).toFixed(1)} ms`);
}
line('  last paint after the last key', host.trail, browser.trail, 'ms');
