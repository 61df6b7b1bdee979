// The page's command calls through the real host's bridge.
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';

const host = await startHost();
try {
  await host.waitForPage();
  await runTests({
    'an unknown command rejects with its name, as a text': async () => {
      equal(await host.invoke('nope', {}), { ok: false, error: 'command nope not found', type: 'string' }, 'nope');
      equal((await host.invoke('Get_Printers', {})).error, 'command Get_Printers not found', 'letter case');
    },

    'print_thermal_text without text rejects with the missing-key text': async () => {
      equal(await host.invoke('print_thermal_text', { printerName: 'POS-80', cutPaper: true }), {
        ok: false,
        error: 'invalid args `text` for command `print_thermal_text`: command print_thermal_text missing required key text',
        type: 'string',
      }, 'missing text');
      equal((await host.invoke('print_thermal_raw', { bytes: [27, 64, 256] })).error,
        'invalid args `bytes` for command `print_thermal_raw`: invalid value: integer `256`, expected u8', 'byte range');
      equal((await host.invoke('print_thermal_text', { text: 'x', cutPaper: 'false' })).error,
        'invalid args `cutPaper` for command `print_thermal_text`: invalid type: string "false", expected a boolean', 'type');
    },

    'commands that never fail resolve': async () => {
      const printers = await host.invoke('get_printers');
      check(printers.ok && Array.isArray(printers.value), `get_printers: ${JSON.stringify(printers)}`);
      const backend = await host.invoke('ensure_backend_running', {});
      check(backend.ok && ['Backend activo en http://localhost:3000', 'Iniciando backend NestJS en segundo plano...']
        .includes(backend.value), `ensure_backend_running: ${JSON.stringify(backend)}`);
    },

    'hostile arguments are rejected, never crash the host': async () => {
      for (const depth of [1000, 100000]) {
        const deep = await host.evaluate(`window.__QUINTAVELLORO_IPC__.invoke('print_thermal_text',
          { text: (() => { let v = 'x'; for (let i = 0; i < ${depth}; i++) v = [v]; return v; })() })
          .then(() => 'resolved', (e) => typeof e)`);
        equal(deep, 'string', `arguments nested ${depth} deep reject with a text`);
      }
      const cyclic = await host.evaluate(`(() => { const a = {}; a.self = a; return window.__QUINTAVELLORO_IPC__
        .invoke('print_thermal_text', a).then(() => 'resolved', (e) => typeof e); })()`);
      equal(cyclic, 'string', 'cyclic arguments reject with a text');
      const big = await host.evaluate(`window.__QUINTAVELLORO_IPC__.invoke('print_thermal_raw', { bytes: Array(1000000).fill(300) })
        .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error }))`);
      check(!big.ok && big.error.includes('invalid value: integer `300`'), `huge array: ${JSON.stringify(big).slice(0, 200)}`);
      equal((await host.invoke('get_printers')).ok, true, 'the host still answers');
    },

    'a message without the page channel is refused': async () => {
      const refused = await host.evaluate(`window.webkit.messageHandlers.quintavelloro
        .postMessage({ cmd: 'get_printers', args: '{}' }).then(() => 'resolved', (e) => String(e.message ?? e))`);
      check(refused.includes('Llamada rechazada'), `refusal: ${refused}`);
    },
  });
} finally {
  await host.stop();
}
