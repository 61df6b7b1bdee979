// The real host's window: title, size, centred position, minimum size, confirmation
// boxes, outside links, clean stop.
import { execFileSync } from 'node:child_process';
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';
import { makeStandInBrowser } from './lib/standInBrowser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// Opens confirm() from a key press in the page, answers it with `answerKey` on the display
// and returns { answer, closed, presses } (wall-clock times of its return and of each
// answer key press). The page cannot be evaluated while the box is open, so the answer key is pressed
// again until the page answers. Nothing here depends on how fast the keys are handled.
async function answerConfirm(host, id, answerKey) {
  await host.evaluate(`(window.__qvConfirm = null, document.addEventListener('keydown', (event) => {
    if (event.key !== 'F8') return;
    const answer = confirm('¿Eliminar el repuesto?');
    window.__qvConfirm = { answer, closed: Date.now() };
  }, { once: true, capture: true }), true)`);
  execFileSync('xdotool', ['windowfocus', '--sync', id]);
  execFileSync('xdotool', ['key', '--clearmodifiers', 'F8']);
  const presses = [];
  for (let attempt = 0; attempt < 20; attempt += 1) {
    await sleep(500);
    presses.push(Date.now());
    execFileSync('xdotool', ['key', '--clearmodifiers', answerKey]);
    const settled = await Promise.race([host.evaluate('window.__qvConfirm'), sleep(2000).then(() => undefined)]);
    if (settled) return { ...settled, presses };
  }
  throw new Error(`the confirmation box never answered to ${answerKey}`);
}

const TITLE = 'QUINTAVELLORO — Software Profesional para Técnicos de Celulares';

function geometry(id) {
  const info = execFileSync('xwininfo', ['-id', id], { encoding: 'utf8' });
  const read = (label) => Number(info.match(new RegExp(`${label}:\\s+(-?\\d+)`))[1]);
  return { x: read('Absolute upper-left X'), y: read('Absolute upper-left Y'), width: read('Width'), height: read('Height') };
}

function screenSize() {
  const info = execFileSync('xwininfo', ['-root'], { encoding: 'utf8' });
  return { width: Number(info.match(/Width:\s+(\d+)/)[1]), height: Number(info.match(/Height:\s+(\d+)/)[1]) };
}

await runTests({
  'the window has the exact title, 1320x840 centred, and a 1000x650 minimum': () => withHost({ inspect: false }, async (host) => {
    const id = await host.windowId();
    equal(execFileSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).replace(/\n$/, ''), TITLE, 'title');
    equal(Buffer.byteLength(TITLE), 66, 'title length in bytes');
    const box = geometry(id);
    equal([box.width, box.height], [1320, 840], 'size');
    const screen = screenSize();
    if (screen.width >= 1320 && screen.height >= 840) {
      equal([box.x, box.y], [Math.floor((screen.width - 1320) / 2), Math.floor((screen.height - 840) / 2)], 'centred');
    }
    const hints = execFileSync('xprop', ['-id', id, 'WM_NORMAL_HINTS'], { encoding: 'utf8' });
    check(/program specified minimum size: 1000 by 650/.test(hints), `minimum size hint missing:\n${hints}`);
    check(!/maximum size/.test(hints), `unexpected maximum size:\n${hints}`);
    const icon = execFileSync('xprop', ['-id', id, '_NET_WM_ICON'], { encoding: 'utf8' });
    check(/Icon \(32 x 32\)/.test(icon), `window icon missing:\n${icon.slice(0, 200)}`);
  }),

  'from the window\'s first frame until the page has drawn, the window is in the page\'s dark colour, never white': () =>
    withHost({ inspect: false }, async (host) => {
      const id = await host.windowId();
      const box = geometry(id);
      const samples = [];
      const started = Date.now();
      while (Date.now() - started < 3000) {
        const pixel = execFileSync('convert', [`x:${id}`, '-crop', `1x1+${box.width >> 1}+${box.height >> 2}`, '-format', '%[fx:int(255*r)],%[fx:int(255*g)],%[fx:int(255*b)]', 'info:'],
          { encoding: 'utf8' });
        samples.push(pixel.trim().split(',').map(Number));
      }
      check(samples.length > 3, 'too few samples of the window');
      const light = samples.filter(([r, g, b]) => r + g + b > 3 * 128);
      check(light.length === 0, `light frames seen: ${JSON.stringify(light.slice(0, 3))} of ${samples.length}`);
    }),

  'a confirmation box blocks the page until answered and returns the answer': () => withHost({}, async (host) => {
    await host.waitForPage();
    const id = await host.windowId();
    for (const [key, expected] of [['Return', true], ['Escape', false]]) {
      const { answer, closed, presses } = await answerConfirm(host, id, key);
      equal(answer, expected, `answer to ${key}`);
      // Only an answer key can close a box that blocks, so it returns after the first one
      // was pressed; a box that did not block returns false at once (caught for Return).
      check(closed >= presses[0], `confirm() returned ${presses[0] - closed} ms before any answer key was pressed`);
    }
  }),

  'an outside web link asked for in a new window opens in the user\'s browser, nothing else does': async () => {
    // A stand-in browser, made the user's default for web links, records what it is asked to open.
    const browser = makeStandInBrowser();
    const link = 'https://wa.me/5491100000000?text=Hola%2C%20necesito%20soporte';
    try {
      await withHost({ home: browser.home }, async (host) => {
        await host.waitForPage();
        const id = await host.windowId();
        // Opened from a key press, as a click would: the web view lets only a user's action open windows.
        await host.evaluate(`(window.__qvOpened = null, document.addEventListener('keydown', (event) => {
          if (event.key !== 'F8') return;
          window.__qvOpened = [
            window.open('file:///etc/hostname', '_blank'),
            window.open('quintavelloro://app/', '_blank'),
            window.open(${JSON.stringify(link)}, '_blank', 'noopener,noreferrer'),
          ].map((w) => w === null);
        }, { once: true, capture: true }), true)`);
        execFileSync('xdotool', ['windowfocus', '--sync', id]);
        execFileSync('xdotool', ['key', '--clearmodifiers', 'F8']);
        const deadline = Date.now() + 10000;
        while (browser.opened().length === 0) {
          check(Date.now() < deadline, `the browser was never asked; stderr: ${host.stderr()}`);
          await sleep(100);
        }
        await sleep(1000);  // time for any other (wrong) launch to show up
        equal(await host.evaluate('window.__qvOpened'), [true, true, true], 'no second window of the program');
        equal(browser.opened(), [link], 'what the browser was asked to open');
        equal(await host.evaluate('location.href'), 'quintavelloro://app/', 'the interface stays on its page');
      });
    } finally {
      browser.remove();
    }
  },

  'a crashed web view loads the interface again with its records, but not in a loop': () => withHost({}, async (host) => {
    const killWebProcess = () => {
      const children = execFileSync('ps', ['-o', 'pid=,comm=', '--ppid', String(host.pid)], { encoding: 'utf8' });
      const web = children.split('\n').find((line) => line.includes('WebKitWebProces'));
      check(web, `no web process among the host's children:\n${children}`);
      process.kill(Number(web.trim().split(/\s+/)[0]), 'SIGKILL');
      host.disconnect();
    };
    await host.waitForPage();
    await host.evaluate(`(localStorage.setItem('qv-crash-check', 'kept'), true)`);
    killWebProcess();
    await sleep(500);
    await host.waitForPage();
    equal(await host.evaluate(`localStorage.getItem('qv-crash-check')`), 'kept', 'local storage after the reload');
    check(host.stderr().includes('la vista web terminó inesperadamente'), `stderr: ${host.stderr()}`);

    killWebProcess();  // again at once: a page that keeps crashing is not reloaded over and over
    const deadline = Date.now() + 10000;
    while (!host.stderr().includes('la vista web terminó de nuevo al cargar')) {
      check(Date.now() < deadline, `no message for the second crash; stderr: ${host.stderr()}`);
      await sleep(100);
    }
    equal(host.stderr().split('la vista web terminó inesperadamente').length - 1, 1, 'reloads');
  }),

  'SIGTERM ends the host cleanly': async () => {
    let code;
    await withHost({ inspect: false }, async (host) => {
      await host.windowId();
      code = await host.stop();
    });
    equal(code, 0, 'exit status');
  },

  'without a display the host fails with status 101 and the fixed message': async () => {
    const { spawnSync } = await import('node:child_process');
    const env = { ...process.env, DISPLAY: '', WAYLAND_DISPLAY: '' };
    delete env.DISPLAY;
    delete env.WAYLAND_DISPLAY;
    const run = spawnSync(process.env.QV_HOST_EXE, [], { env, encoding: 'utf8', timeout: 20000 });
    equal(run.status, 101, 'exit status');
    check(run.stderr.startsWith('error while running QUINTAVELLORO application'), `stderr: ${run.stderr}`);
  },
});
