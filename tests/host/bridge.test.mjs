// The page's command calls through the real host's bridge.
import { createServer } from 'node:http';
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';

// A page of another origin that the policy lets the page frame (http://localhost:4000):
// it tries the host's handler directly and reports what happened to its parent.
const FOREIGN_FRAME = `<!doctype html><script>
  const report = (result) => parent.postMessage({ ipc: typeof window.__QUINTAVELLORO_IPC__, result }, '*');
  const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.quintavelloro;
  if (!handler) report('no handler');
  else handler.postMessage({ token: 'guess', cmd: 'get_printers', args: '{}' })
    .then(() => report('resolved'), (e) => report(String(e && e.message !== undefined ? e.message : e)));
</script>`;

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

    'the channel names the platform the program runs on': async () => {
      equal(await host.evaluate('window.__QUINTAVELLORO_IPC__.platform'), 'linux', 'platform');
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

    'a frame of another origin gets no channel and its messages are refused': async () => {
      const server = createServer((req, res) => {
        res.writeHead(200, { 'content-type': 'text/html' });
        res.end(FOREIGN_FRAME);
      });
      const listening = await new Promise((resolve) => {
        server.once('error', () => resolve(false));
        server.listen(4000, '127.0.0.1', () => resolve(true));
      });
      if (!listening) {
        console.log('# skipped: port 4000 is in use');
        return;
      }
      try {
        const seen = await host.evaluate(`new Promise((resolve, reject) => {
          const frame = document.createElement('iframe');
          addEventListener('message', (event) => {
            if (event.source === frame.contentWindow) { frame.remove(); resolve(event.data); }
          });
          setTimeout(() => reject('the frame did not report'), 10000);
          frame.src = 'http://localhost:4000/frame.html';
          document.body.append(frame);
        })`);
        equal(seen.ipc, 'undefined', 'channel in the foreign frame');
        check(String(seen.result).includes('Llamada rechazada'), `foreign frame's message: ${JSON.stringify(seen)}`);
      } finally {
        server.close();
      }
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
