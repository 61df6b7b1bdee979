// Prints figures for the real host (no assertions): cold start to page loaded, memory of
// the host and its web and network processes beside Chromium in app mode on the same
// dist/, time to serve the main script, and the stripped executable's size.
// Needs QV_HOST_EXE and DISPLAY (bench/host/run.sh sets both).
import { execFileSync, spawn } from 'node:child_process';
import { copyFileSync, mkdtempSync, readFileSync, rmSync, statSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { startHost } from '../../tests/host/lib/hostHarness.mjs';
import { median, serveDist } from '../lib/chromiumPage.mjs';
import { descendants } from '../lib/processTree.mjs';

const RUNS = Number(process.env.QV_BENCH_RUNS ?? 5);
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

function memoryOf(pid) {
  try {
    const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
    const field = (name) => Number(rollup.match(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm'))?.[1] ?? 0);
    const name = readFileSync(`/proc/${pid}/comm`, 'utf8').trim();
    return { pid, name, rss: field('Rss'), pss: field('Pss') };
  } catch {
    return null;
  }
}

function printMemory(label, pid) {
  const rows = descendants(pid).map(memoryOf).filter(Boolean);
  let rss = 0;
  let pss = 0;
  for (const row of rows) {
    console.log(`  ${label} ${row.name.padEnd(18)} RSS ${(row.rss / 1024).toFixed(1)} MB  PSS ${(row.pss / 1024).toFixed(1)} MB`);
    rss += row.rss;
    pss += row.pss;
  }
  console.log(`  ${label} total              RSS ${(rss / 1024).toFixed(1)} MB  PSS ${(pss / 1024).toFixed(1)} MB`);
}

async function hostFigures() {
  const starts = [];
  for (let run = 0; run < RUNS; run++) {
    const spawnedAt = Date.now();
    const host = await startHost();
    try {
      await host.waitForPage();
      const loadedAt = await host.evaluate(`new Promise((resolve) => {
        const read = () => performance.timing.loadEventEnd ? resolve(performance.timing.loadEventEnd) : setTimeout(read, 20);
        read();
      })`);
      starts.push(loadedAt - spawnedAt);
      if (run === RUNS - 1) {
        await sleep(2000);
        console.log('Memory with the page loaded:');
        printMemory('host', host.pid);
        const serve = await host.evaluate(`(async () => {
          const src = document.querySelector('script[type=module]').src;
          const times = [];
          let bytes = 0;
          for (let i = 0; i < 30; i++) {
            const t0 = performance.now();
            bytes = (await (await fetch(src, { cache: 'no-store' })).arrayBuffer()).byteLength;
            times.push(performance.now() - t0);
          }
          times.sort((a, b) => a - b);
          return { src, bytes, median: times[15], min: times[0] };
        })()`);
        console.log(`Serving the main script ${serve.src.split('/').pop()} (${serve.bytes} bytes): median ${serve.median.toFixed(2)} ms, best ${serve.min.toFixed(2)} ms (30 fetches, decompressed each time)`);
      }
    } finally {
      await host.stop();
    }
  }
  console.log(`Cold start to page loaded: median ${median(starts)} ms over ${RUNS} runs (${starts.join(', ')} ms)`);
}

async function chromiumFigures() {
  const chromium = ['/usr/bin/chromium', '/usr/bin/chromium-browser'].find((path) => {
    try { return statSync(path).isFile(); } catch { return false; }
  });
  if (!chromium) {
    console.log('Chromium not installed: no comparison');
    return;
  }
  const server = await serveDist();
  const profile = mkdtempSync(join(tmpdir(), 'qv-bench-chromium-'));
  const child = spawn(chromium, [`--app=${server.origin}/`, `--user-data-dir=${profile}`,
    '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--window-size=1320,840'], { stdio: 'ignore' });
  try {
    await sleep(6000);
    console.log('Chromium app mode on the same dist/:');
    printMemory('chromium', child.pid);
  } finally {
    child.kill('SIGTERM');
    await new Promise((resolve) => child.once('exit', resolve));
    server.close();
    await sleep(500);
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  }
}

function sizeFigures() {
  const exe = process.env.QV_HOST_EXE;
  const copy = join(mkdtempSync(join(tmpdir(), 'qv-bench-strip-')), 'quintavelloro');
  copyFileSync(exe, copy);
  execFileSync('strip', [copy]);
  console.log(`Executable: ${(statSync(exe).size / 1024).toFixed(0)} KiB, stripped ${(statSync(copy).size / 1024).toFixed(0)} KiB`);
  rmSync(copy, { force: true });
}

sizeFigures();
await hostFigures();
await chromiumFigures();
