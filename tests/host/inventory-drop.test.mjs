// The real host under Xvfb: a workbook dragged from another program's window and dropped on the
// import dialog's drop zone reaches the import and shows its preview.
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, openInventoryImport, until } from './lib/hostPage.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const workbook = resolve(here, '../fixtures/inventory/repuestos.xlsx');
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const xdotool = (...args) => execFileSync('xdotool', args.map(String), { encoding: 'utf8' }).trim();

/** Builds the small GTK program that plays the file manager: it offers the workbook as a text/uri-list. */
function buildDragSource(folder) {
  const exe = join(folder, 'drag_source');
  const flags = execFileSync('pkg-config', ['--cflags', '--libs', 'gtk+-3.0'], { encoding: 'utf8' }).trim().split(/\s+/);
  execFileSync('gcc', ['-o', exe, resolve(here, 'tools/drag_source.c'), ...flags], { stdio: 'inherit' });
  return exe;
}

/** Starts the drag source window at (x, y); resolves once it is shown. */
function startDragSource(exe, x, y) {
  const child = spawn(exe, [workbook, x, y], { stdio: ['ignore', 'pipe', 'inherit'] });
  let output = '';
  const ready = new Promise((resolveReady, reject) => {
    child.stdout.on('data', (chunk) => {
      output += chunk;
      if (output.includes('ready')) resolveReady();
    });
    child.once('exit', (code) => reject(new Error(`drag source ended early (${code})`)));
  });
  return { child, ready };
}

await runTests({
  'a workbook dropped on the drop zone is previewed': async () => {
    const folder = mkdtempSync(join(tmpdir(), 'qv-drag-'));
    const exe = buildDragSource(folder);
    const host = await startHost({});
    let source;
    try {
      await openAsAdministrator(host, {});
      await openInventoryImport(host);

      // Where the drop zone lies on the screen: the window's place plus the zone's place in the page.
      const windowId = await host.windowId();
      const geometry = xdotool('getwindowgeometry', '--shell', windowId);
      const at = Object.fromEntries(geometry.split('\n').map((line) => line.split('=')));
      const zone = JSON.parse(await host.evaluate(`JSON.stringify(document.querySelector('[data-testid=drop-zone]').getBoundingClientRect())`));
      const target = { x: Number(at.X) + Math.round(zone.x + zone.width / 2), y: Number(at.Y) + Math.round(zone.y + zone.height / 2) };

      // The source window sits in a free corner of the screen, outside the host's window.
      source = startDragSource(exe, 2, 2);
      await source.ready;
      await sleep(300);
      xdotool('mousemove', 20, 20);
      await sleep(100);
      xdotool('mousedown', 1);
      for (let step = 1; step <= 20; step++) {
        xdotool('mousemove', 20 + Math.round(((target.x - 20) * step) / 20), 20 + Math.round(((target.y - 20) * step) / 20));
        await sleep(60);
      }
      await sleep(300);
      xdotool('mouseup', 1);

      await until(host, `document.querySelectorAll('[data-testid=preview-row]').length === 3`, 'the preview of the dropped workbook', 30000);
      equal(await host.evaluate(`document.querySelector('[data-testid=valid-count-badge]').textContent`), 'Listos: 2', 'valid rows');
      check((await host.evaluate(`document.querySelector('[data-testid=drop-zone]').textContent`)).includes('repuestos.xlsx'), 'the file name shows');
      equal(await host.evaluate(`location.href`), 'quintavelloro://app/', 'the window stays on the interface');
    } finally {
      source?.child.kill();
      await host.stop();
      rmSync(folder, { recursive: true, force: true });
    }
  },
});
