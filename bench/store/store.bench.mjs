// Data-store figures in Debian's Chromium (printed only, nothing asserted):
// first-run seeding vs a raw IndexedDB bulk add of the same rows, a later start, one exchange of
// 10,000 queued changes with 10,000 merged records, and the catalogue's bundle size and parse time.
import { createReadStream, readFileSync, readdirSync, rmSync, statSync } from 'node:fs';
import http from 'node:http';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { gzipSync } from 'node:zlib';
import { chromium } from 'playwright-core';
import { build } from 'vite';
import { startSyncPeer } from '../../tools/sync-peer/server.mjs';

const here = path.dirname(new URL(import.meta.url).pathname);
const outDir = path.join(tmpdir(), `qv-store-bench-${process.pid}`);
const CHANGES = Number(process.env.QV_BENCH_CHANGES ?? 10_000);

await build({
  configFile: false,
  root: path.join(here, 'page'),
  logLevel: 'error',
  build: {
    outDir,
    emptyOutDir: true,
  },
});
// The catalogue alone, minified like the product's chunks, for its size and evaluation time.
await build({
  configFile: false,
  logLevel: 'error',
  build: {
    outDir: path.join(outDir, 'catalog'),
    emptyOutDir: true,
    minify: true,
    lib: { entry: path.join(here, 'page/catalogOnly.ts'), formats: ['es'], fileName: () => 'catalog.js' },
  },
});

function findFile(dir, test) {
  for (const name of readdirSync(dir)) {
    const full = path.join(dir, name);
    if (statSync(full).isDirectory()) {
      const found = findFile(full, test);
      if (found) return found;
    } else if (test(name, full)) return full;
  }
  return null;
}

const types = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css' };
const server = http.createServer((req, res) => {
  const file = path.join(outDir, decodeURIComponent(new URL(req.url, 'http://x').pathname));
  if (!file.startsWith(outDir)) return res.writeHead(403).end();
  try {
    statSync(file);
  } catch {
    return res.writeHead(404).end();
  }
  res.writeHead(200, { 'Content-Type': types[path.extname(file)] ?? 'application/octet-stream', 'Cache-Control': 'no-store' });
  createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const origin = `http://127.0.0.1:${server.address().port}`;
const peer = await startSyncPeer({ port: 0 });

const launchOptions = {
  executablePath: process.env.QV_CHROMIUM ?? '/usr/bin/chromium',
  args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--enable-precise-memory-info'],
};

/** Peak resident memory (VmHWM) of the browser's renderer processes, in MB. */
function rendererPeakMb(browserPid) {
  let peak = 0;
  for (const pid of readdirSync('/proc').filter((name) => /^\d+$/.test(name))) {
    try {
      const cmdline = readFileSync(`/proc/${pid}/cmdline`, 'utf8');
      const status = readFileSync(`/proc/${pid}/status`, 'utf8');
      const ppid = Number(/PPid:\s+(\d+)/.exec(status)?.[1]);
      if (!cmdline.includes('--type=renderer')) continue;
      if (!isDescendant(ppid, browserPid)) continue;
      peak = Math.max(peak, Number(/VmHWM:\s+(\d+)/.exec(status)?.[1] ?? 0) / 1024);
    } catch {
      // The process ended meanwhile.
    }
  }
  return peak;
}
function isDescendant(pid, ancestor) {
  for (let i = 0; i < 10 && pid > 1; i++) {
    if (pid === ancestor) return true;
    pid = Number(/PPid:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, 'utf8'))?.[1]);
  }
  return pid === ancestor;
}

async function withPage(fn) {
  const browserServer = await chromium.launchServer(launchOptions);
  const browser = await chromium.connect(browserServer.wsEndpoint());
  try {
    const page = await browser.newPage();
    await page.goto(`${origin}/index.html`);
    await page.waitForFunction(() => document.title === 'ready');
    return await fn(page, browserServer.process().pid);
  } finally {
    await browser.close();
    await browserServer.close();
  }
}

const fmt = (ms) => `${ms.toFixed(1)} ms`;
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

try {
  const rounds = 5;
  const seeds = [];
  const raws = [];
  const laters = [];
  let info = null;
  await withPage(async (page) => {
    for (let i = 0; i < rounds; i++) {
      const seed = await page.evaluate((name) => window.storeBench.firstSeed(name), `seed-${i}`);
      info = seed;
      seeds.push(seed.ms);
      laters.push((await page.evaluate((name) => window.storeBench.laterStart(name), `seed-${i}`)).ms);
      raws.push((await page.evaluate((name) => window.storeBench.rawBulkAdd(name), `raw-${i}`)).ms);
    }
  });
  console.log(`catalogue rows seeded: ${info.devices}${info.synthetic ? ' (synthetic rows: the shipped catalogue is empty)' : ''}`);
  console.log(`first-run seeding, fresh database (median of ${rounds}): ${fmt(median(seeds))}`);
  console.log(`raw IndexedDB bulk add of the same rows into the same stores and indexes (median of ${rounds}): ${fmt(median(raws))}` +
    ` (ratio ${(median(seeds) / median(raws)).toFixed(2)})`);
  console.log(`later start, seeding with nothing to do (median of ${rounds}): ${fmt(median(laters))}`);

  await withPage(async (page, browserPid) => {
    const before = rendererPeakMb(browserPid);
    const figures = await page.evaluate(
      ([apiBase, changes]) => window.storeBench.exchange(apiBase, changes),
      [peer.apiBase, CHANGES],
    );
    const after = rendererPeakMb(browserPid);
    const mb = (bytes) => (bytes == null ? 'n/a' : `${(bytes / 1048576).toFixed(1)} MB`);
    console.log(
      `exchange pushing ${CHANGES} changes and merging ${figures.orders} records: ${fmt(figures.ms)} ` +
        `(success ${figures.result.success}, queue left ${figures.queueLeft})`,
    );
    console.log(`  JS heap before ${mb(figures.heapBefore)}, sampled peak ${mb(figures.heapPeak)}`);
    console.log(`  renderer peak RSS before ${before.toFixed(1)} MB, after ${after.toFixed(1)} MB`);
    console.log(`  request body received by the peer: ${(JSON.stringify(peer.received.at(-1)).length / 1048576).toFixed(1)} MB`);
  });

  // The sync manager's exchange beside plain IndexedDB doing the same work, alternating, fresh databases.
  const pairs = Number(process.env.QV_BENCH_EXCHANGE_PAIRS ?? 3);
  const managed = [];
  const plain = [];
  await withPage(async (page) => {
    for (let i = 0; i < pairs; i++) {
      managed.push((await page.evaluate(([apiBase, changes, name]) => window.storeBench.exchange(apiBase, changes, name),
        [peer.apiBase, CHANGES, `exchange-${i}`])).ms);
      plain.push((await page.evaluate(([apiBase, changes, name]) => window.storeBench.rawExchange(apiBase, changes, name),
        [peer.apiBase, CHANGES, `raw-exchange-${i}`])).ms);
    }
  });
  console.log(`exchange of ${CHANGES} changes, sync manager vs plain IndexedDB, ${pairs} alternating pairs: ` +
    `${fmt(median(managed))} vs ${fmt(median(plain))} (ratio ${(median(managed) / median(plain)).toFixed(2)}; ` +
    `runs ${managed.map((ms) => ms.toFixed(0)).join('/')} vs ${plain.map((ms) => ms.toFixed(0)).join('/')})`);

  const chunk = path.join(outDir, 'catalog/catalog.js');
  const bytes = readFileSync(chunk);
  console.log(
    `catalogue module alone, minified: ${(bytes.length / 1024).toFixed(1)} KiB raw, ` +
      `${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`,
  );
  const parse = await withPage((page) =>
    page.evaluate(async (url) => {
      const times = [];
      for (let i = 0; i < 5; i++) {
        const start = performance.now();
        const module = await import(`${url}?round=${i}`);
        times.push(performance.now() - start);
        if (!Array.isArray(module.DEVICE_CATALOG)) throw new Error('no catalogue');
      }
      return times;
    }, `${origin}/catalog/catalog.js`),
  );
  console.log(`catalogue module fetch + parse + evaluate in Chromium (median of 5): ${fmt(median(parse))}`);

  // The product's own bundle, when it has been built: the chunk that carries the catalogue.
  const distAssets = path.resolve(here, '../../dist');
  const productChunk = (() => {
    try {
      return findFile(distAssets, (name, full) => name.endsWith('.js') && readFileSync(full, 'utf8').includes('Quintavelloro Verified Hardware Specs Database'));
    } catch {
      return null;
    }
  })();
  if (productChunk) {
    const product = readFileSync(productChunk);
    console.log(
      `product bundle chunk holding the catalogue (${path.basename(productChunk)}, with whatever else shares it): ` +
        `${(product.length / 1024).toFixed(1)} KiB raw, ${(gzipSync(product, { level: 9 }).length / 1024).toFixed(1)} KiB gzip`,
    );
  } else {
    console.log('product bundle: no dist/ chunk holds the catalogue (not built yet, or the catalogue is empty)');
  }
} finally {
  await peer.close();
  server.close();
  rmSync(outDir, { recursive: true, force: true });
}
