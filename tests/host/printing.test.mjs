// Printing through the real host: the page calls the printing commands over the bridge and
// the bytes reach a private cupsd's raw queue and its listener.
import { execFileSync } from 'node:child_process';
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';
import { startPrivateCups } from '../printing/lib/privateCups.mjs';

const INIT = [0x1b, 0x40];
const FEED_CUT = [0x0a, 0x0a, 0x0a, 0x0a, 0x1d, 0x56, 0x41, 0x03];
const bytes = (text) => [...Buffer.from(text, 'utf8')];

const cups = await startPrivateCups({ defaultQueue: 'escpos' });
const { CUPS_SERVER } = cups.env;
let host;
try {
  // The host inherits this environment: no user default may hide the private one.
  delete process.env.PRINTER;
  delete process.env.LPDEST;
  host = await startHost({ env: { CUPS_SERVER } });
  await host.waitForPage();
  let jobs = 0;
  await runTests({
    'get_printers lists the queues with the default marked': async () => {
      const listed = await host.invoke('get_printers');
      check(listed.ok, `get_printers: ${JSON.stringify(listed)}`);
      equal(listed.value.map((p) => [p.name, p.is_default]), [['escpos', true], ['stopped', false]], 'printer list');
    },

    'print_thermal_text lands byte for byte on the default printer': async () => {
      const text = '\x1b\x61\x01Señor Pérez\n¡Gracias!\n';
      equal(await host.invoke('print_thermal_text', { text, openDrawer: true, cutPaper: null }),
        { ok: true, value: "Ticket impreso con éxito en 'escpos'" }, 'answer');
      const job = await cups.waitForJob(++jobs);
      equal([...job], [...INIT, 0x1b, 0x70, 0x00, 0x19, 0xfa, ...bytes(text), ...FEED_CUT], 'job bytes');
    },

    'print_thermal_raw sends the bytes unchanged to a named printer': async () => {
      const raw = Array.from({ length: 4096 }, (_, i) => (i * 31) % 256);
      equal(await host.invoke('print_thermal_raw', { printerName: 'escpos', bytes: raw, docName: '' }),
        { ok: true, value: "Ticket impreso con éxito en 'escpos'" }, 'answer');
      equal([...(await cups.waitForJob(++jobs))], raw, 'job bytes');
    },

    'test_thermal_printer prints the 58 mm test ticket': async () => {
      equal(await host.invoke('test_thermal_printer', { printerName: 'escpos', ticketWidth: '58mm' }),
        { ok: true, value: "Ticket impreso con éxito en 'escpos'" }, 'answer');
      const job = (await cups.waitForJob(++jobs)).toString('latin1');
      check(job.startsWith('\x1b@\x1b\x61\x01\x1b\x45\x01QUINTAVELLORO FIX\n'), 'ticket head');
      check(job.includes('Prueba de Impresion Silenciosa (58mm)\n'), 'width row');
      check(/Fecha: \d\d\/\d\d\/\d{4} \d\d:\d\d:\d\d\n/.test(job), 'date row');
      check(job.includes(`\n${'-'.repeat(32)}\n`) && !job.includes('-'.repeat(33)), '32-column rules');
      check(job.includes('Motor:  WebKitGTK + CUPS\n'), 'engine row');
      check(job.endsWith('\n\n\n\n\n\x1d\x56\x41\x03'), 'feed and cut');
    },

    'a long text and a large byte list cross the bridge whole': async () => {
      // Built inside the page: the inspector link that drives the page cannot carry them.
      const answer = (cmd, args) => host.evaluate(`window.__QUINTAVELLORO_IPC__.invoke('${cmd}', ${args})
        .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error }))`);
      const line = 'Línea de reparación ñ ¡ok!\n';
      equal(await answer('print_thermal_text',
        `{ printerName: 'escpos', text: ${JSON.stringify(line)}.repeat(40000), cutPaper: false }`),
      { ok: true, value: "Ticket impreso con éxito en 'escpos'" }, 'text answer');
      check((await cups.waitForJob(++jobs)).equals(Buffer.from([...INIT, ...bytes(line.repeat(40000)), 0x0a, 0x0a, 0x0a, 0x0a])),
        'text job bytes');

      const byteAt = (i) => (i * 131 + (i >> 8)) % 256;
      equal(await answer('print_thermal_raw',
        `{ printerName: 'escpos', bytes: Array.from({ length: 300000 }, (_, i) => (${byteAt})(i)) }`),
      { ok: true, value: "Ticket impreso con éxito en 'escpos'" }, 'raw answer');
      check((await cups.waitForJob(++jobs)).equals(Buffer.from(Array.from({ length: 300000 }, (_, i) => byteAt(i)))),
        'raw job bytes');
    },

    'a stopped queue rejects with the open error and CUPS\'s reason': async () => {
      equal(await host.invoke('print_thermal_text', { printerName: 'stopped', text: 'x' }), {
        ok: false,
        error: "No se pudo abrir la impresora 'stopped'. Verifica que esté encendida, conectada y con los drivers instalados."
          + ' (CUPS: la cola está detenida)',
        type: 'string',
      }, 'stopped queue');
      equal(cups.jobsReceived(), jobs, 'nothing printed');
    },

    'an unknown queue rejects with the open error followed by CUPS\'s own words': async () => {
      const answer = await host.invoke('print_thermal_raw', { printerName: 'no-existe', bytes: [65] });
      const open = "No se pudo abrir la impresora 'no-existe'. Verifica que esté encendida, conectada y con los drivers instalados.";
      check(!answer.ok && answer.error.startsWith(`${open} (CUPS: `) && answer.error.endsWith(')')
        && answer.error.length > open.length + ' (CUPS: )'.length, `unknown queue: ${JSON.stringify(answer)}`);
      equal(cups.jobsReceived(), jobs, 'nothing printed');
    },

    'with no printer named and no default, the error names CUPS': async () => {
      execFileSync('lpadmin', ['-x', 'escpos'], { env: cups.env });
      equal(await host.invoke('print_thermal_text', { text: 'x' }), {
        ok: false,
        error: 'No se ha configurado ninguna impresora térmica ni existe una impresora predeterminada en CUPS.',
        type: 'string',
      }, 'no default printer');
    },
  });
} finally {
  try {
    await host?.stop();
  } catch (error) {
    // Removing the host's temporary home can race with WebKit's helpers still writing their
    // cache; that is cleanup, not printing.
    console.log(`# host cleanup: ${error.message}`);
  } finally {
    await cups.stop();
  }
}
