// The real host under Xvfb: the inventory import reads a file handed to its drop zone, in its worker,
// under the page's content security policy and the host's own scheme.
import { readdirSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { equal, runTests, startHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, openInventoryImport, until } from './lib/hostPage.mjs';

const dist = resolve(dirname(fileURLToPath(import.meta.url)), '../../dist/assets');
const workerScript = readdirSync(dist).find((name) => /^importWorker-.*\.js$/.test(name));

await runTests({
  'a Windows-1252 CSV dropped on the drop zone is previewed; the reading worker runs': async () => {
    const host = await startHost({});
    try {
      await openAsAdministrator(host, {});
      await openInventoryImport(host);

      // "Batería" in Windows-1252 (í is 0xED), with a decimal comma.
      await host.evaluate(`(() => {
        const bytes = new Uint8Array([...new TextEncoder().encode('nombre;costo\\nBater'), 0xed, ...new TextEncoder().encode('a;12,50\\n')]);
        const transfer = new DataTransfer();
        transfer.items.add(new File([bytes], 'repuestos.csv', { type: 'text/csv' }));
        const zone = document.querySelector('[data-testid=drop-zone]');
        zone.dispatchEvent(new DragEvent('dragover', { bubbles: true, cancelable: true, dataTransfer: transfer }));
        zone.dispatchEvent(new DragEvent('drop', { bubbles: true, cancelable: true, dataTransfer: transfer }));
        return true;
      })()`);
      await until(host, `document.querySelectorAll('[data-testid=preview-row]').length === 1`, 'the preview', 30000);
      const row = await host.evaluate(`document.querySelector('[data-testid=preview-row]').textContent`);
      equal(row.includes('Batería') && row.includes('$12.50'), true, `the preview row (${row})`);

      // The worker script is served by the host and allowed by the page's policy.
      await host.evaluate(`(() => {
        window.__workerAnswer = 'none';
        const worker = new Worker('/assets/${workerScript}', { type: 'module' });
        worker.onmessage = (event) => { window.__workerAnswer = JSON.stringify(event.data); worker.terminate(); };
        worker.onerror = (event) => { window.__workerAnswer = 'error: ' + event.message; };
        return true;
      })()`);
      await until(host, `window.__workerAnswer !== 'none'`, 'the worker');
      equal(await host.evaluate(`window.__workerAnswer`), '{"type":"ready"}', 'the worker answers');
    } finally {
      await host.stop();
    }
  },
});
