// The settings dialog in the real host under Xvfb. The printer tab, with a private cupsd: the
// host's printers are detected, one is chosen, the test ticket printed from a click lands at the
// printer's socket, and the choice is saved for the receipts. The backup tab: the export lands,
// through the host's download handling, as a whole backup file in the user's folder.
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';
import { startPrivateCups } from '../printing/lib/privateCups.mjs';

const cups = await startPrivateCups({ defaultQueue: '' });
const { CUPS_SERVER } = cups.env;
delete process.env.PRINTER;
delete process.env.LPDEST;

const click = (testId) => `(document.querySelector('[data-testid=${testId}]').click(), true)`;
const text = (testId) => `document.querySelector('[data-testid=${testId}]')?.textContent ?? ''`;

try {
  await runTests({
    'detect the printers, choose one, print the test ticket and save the choice': () => withHost({ env: { CUPS_SERVER } }, async (host) => {
      await openAsAdministrator(host, { thermal_printer_name: '', ticket_width: '80mm', auto_cut: true });
      await host.evaluate(click('header-printer-btn'));
      await until(host, `${text('printer-mode-badge')} === 'Spooler Nativo Activo'`, 'the printer tab inside the host');
      await until(host, `[...document.querySelectorAll('[data-testid=printer-select] option')].length === 3`, 'the detected printers');
      await host.evaluate(click('detect-printers-btn'));
      await until(host, `!document.querySelector('[data-testid=detect-printers-btn]').disabled`, 'a second detection');
      equal(await host.evaluate(`[...document.querySelectorAll('[data-testid=printer-select] option')].map((o) => [o.value, o.textContent])`),
        [['', '(Impresora predeterminada de Linux)'], ['escpos', 'escpos'], ['stopped', 'stopped']], 'the host\'s printers');
      const panel = await host.evaluate(text('printer-settings-panel'));
      check(!/Windows|winspool/.test(panel) && panel.includes('Impresión Térmica Silenciosa Linux'), `the panel names Linux: ${panel}`);

      // Choose "escpos" in the list and the 58 mm paper, then print the test ticket.
      await host.evaluate(`(() => {
        const select = document.querySelector('[data-testid=printer-select]');
        Object.getOwnPropertyDescriptor(HTMLSelectElement.prototype, 'value').set.call(select, 'escpos');
        select.dispatchEvent(new Event('change', { bubbles: true }));
        return true;
      })()`);
      await until(host, `document.querySelector('[data-testid=printer-name-input]').value === 'escpos'`, 'the chosen printer');
      await host.evaluate(click('ticket-width-58mm'));
      await until(host, `document.querySelector('[data-testid=ticket-width-58mm]').getAttribute('aria-pressed') === 'true'`, 'the 58 mm paper');
      await host.evaluate(click('test-print-btn'));
      await until(host, `!!document.querySelector('[data-testid=printer-test-message-text]')`, 'the test print message', 30000);
      equal(await host.evaluate(text('printer-test-message-text')), "Ticket impreso con éxito en 'escpos'", 'the host\'s answer shown');

      const job = (await cups.waitForJob(1)).toString('latin1');
      check(job.startsWith('\x1b@\x1b\x61\x01\x1b\x45\x01'), 'the ticket starts with the printer initialisation');
      check(job.includes('(58mm)\n'), 'the 58 mm test ticket');
      check(job.includes(`\n${'-'.repeat(32)}\n`) && !job.includes('-'.repeat(33)), '32-column rules');
      check(job.endsWith('\x1d\x56\x41\x03'), 'the ticket ends with the cut');

      await host.evaluate(click('save-printer-settings-btn'));
      await until(host, `!document.querySelector('[data-testid=workshop-settings-modal]')`, 'the dialog closed');
      const stored = await host.evaluate(`qvTest.db(async (db) => {
        const row = await qvTest.request(db.transaction('settings').objectStore('settings').get('workshop_default'));
        return [row.thermal_printer_name, row.ticket_width, row.auto_cut];
      })`);
      equal(stored, ['escpos', '58mm', true], 'the saved printer choice');
    }),

    'the backup export is saved by the host as the whole database': () => withHost({ env: { CUPS_SERVER } }, async (host) => {
      await openAsAdministrator(host, { name: 'Taller Respaldo Ñ' });
      await host.evaluate(click('header-settings-btn'));
      await until(host, `!!document.querySelector('[data-testid=backup-tab-btn]')`, 'the settings dialog');
      await host.evaluate(click('backup-tab-btn'));
      await until(host, `${text('backup-count-orders')} === '1'`, 'the counts');
      await host.evaluate(click('export-backup-btn'));
      await until(host, `${text('backup-success-alert')}.startsWith('Copia de seguridad generada con éxito: quintavelloro_backup_')`, 'the export', 60000);
      const name = `quintavelloro_backup_${new Date().toISOString().slice(0, 10)}.json`;
      const places = [join(host.home, 'Downloads'), host.home];
      let saved = null;
      for (const deadline = Date.now() + 20000; !saved && Date.now() < deadline; await new Promise((r) => setTimeout(r, 100))) {
        saved = places.map((dir) => join(dir, name)).find((file) => existsSync(file) && !readdirSync(join(file, '..')).some((f) => f.endsWith('.wkdownload')));
      }
      check(saved, `the backup file in ${places.join(' or ')}`);
      const backup = JSON.parse(readFileSync(saved, 'utf8'));
      equal([backup.formatName, backup.formatVersion, backup.data.databaseName, backup.data.databaseVersion], ['dexie', 1, 'QuintavelloroDB', 2], 'the head');
      const counts = backup.data.tables.map((t) => [t.name, t.rowCount]).sort();
      const stored = await host.evaluate(`qvTest.db(async (db) => Object.fromEntries(await Promise.all([...db.objectStoreNames].map(async (name) =>
        [name, await qvTest.request(db.transaction(name).objectStore(name).count())]))))`).then((o) => Object.entries(o).sort());
      equal(counts, stored, 'every table with all its rows');
      const settings = backup.data.data.find((t) => t.tableName === 'settings').rows[0];
      equal(settings.name, 'Taller Respaldo Ñ', 'the settings row');
    }),
  });
} finally {
  await cups.stop();
}
