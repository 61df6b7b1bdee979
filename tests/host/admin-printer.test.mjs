// The printer tab of the settings dialog in the real host under Xvfb, with a private cupsd:
// the host's printers are detected, one is chosen, the test ticket printed from a click lands
// at the printer's socket, and the choice is saved for the receipts.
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
        [['', '(Impresora predeterminada de Windows)'], ['escpos', 'escpos'], ['stopped', 'stopped']], 'the host\'s printers');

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
  });
} finally {
  await cups.stop();
}
