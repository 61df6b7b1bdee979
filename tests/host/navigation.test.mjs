// The real host's window stays on the interface: the page cannot load another page into it.
// An outside web address goes to the user's browser instead, other addresses open nothing,
// frames inside the page load as before, and a path of the interface's own that names no
// file still gives the interface.
import { createServer } from 'node:http';
import { check, equal, freePort, runTests, withHost } from './lib/hostHarness.mjs';
import { makeStandInBrowser } from './lib/standInBrowser.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A foreign page that would draw a fake lock screen, on loopback.
const foreign = createServer((req, res) => {
  res.writeHead(200, { 'content-type': 'text/html' });
  res.end('<!doctype html><title>PIN</title><h1>Introduzca su PIN</h1>');
});
await new Promise((resolve) => foreign.listen(0, '127.0.0.1', resolve));
const foreignUrl = `http://127.0.0.1:${foreign.address().port}/bloqueo`;
// An address where nothing answers: without care the web view would show its error page.
const unreachableUrl = `http://127.0.0.1:${await freePort()}/bloqueo`;

const browser = makeStandInBrowser();

// Where the window's page is, once it has loaded; null while it does not answer.
async function pageState(host) {
  try {
    return await host.evaluate(`({ href: location.href, origin: location.origin, mark: window.__qvMark ?? null,
                                  ready: document.readyState === 'complete' && !!document.getElementById('root') })`);
  } catch {
    host.disconnect();  // the page was replaced: ask the new one
    return null;
  }
}

// Marks the running page, sends it elsewhere, and after a while tells where the window is and
// whether it is still the same page (its mark intact).
async function sendAway(host, target) {
  await host.evaluate(`(window.__qvMark = ${JSON.stringify(target)}, setTimeout(() => { window.location = ${JSON.stringify(target)}; }, 300), true)`);
  await sleep(1500);
  const deadline = Date.now() + 15000;
  let state = await pageState(host);
  while (!state?.ready && Date.now() < deadline) {
    await sleep(200);
    state = await pageState(host);
  }
  return state && { href: state.href, origin: state.origin, mark: state.mark };
}

try {
  await withHost({ home: browser.home }, async (host) => {
    await host.waitForPage();
    await runTests({
      'an outside web address stays out of the window and opens in the user\'s browser, answering or not': async () => {
        for (const target of [foreignUrl, unreachableUrl]) {
          equal(await sendAway(host, target), { href: 'quintavelloro://app/', origin: 'quintavelloro://app', mark: target }, target);
          const deadline = Date.now() + 10000;
          while (!browser.opened().includes(target)) {
            check(Date.now() < deadline, `the browser was never asked for ${target}; it holds ${browser.opened()}`);
            await sleep(100);
          }
        }
        equal(browser.opened(), [foreignUrl, unreachableUrl], 'addresses handed to the browser');
      },

      'data, file and other addresses open nothing and leave the page as it was': async () => {
        const before = browser.opened().length;
        for (const target of ['data:text/html,<h1>Introduzca su PIN</h1>', 'file:///etc/hostname',
          'ftp://127.0.0.1/', 'quintavelloro://app.example/', 'blob:quintavelloro://app/no-such-blob']) {
          equal(await sendAway(host, target), { href: 'quintavelloro://app/', origin: 'quintavelloro://app', mark: target }, target);
        }
        equal(browser.opened().length, before, 'addresses handed to the browser');
      },

      'a blank page in the window gives way to the interface again': async () => {
        equal(await sendAway(host, 'about:blank'), { href: 'quintavelloro://app/', origin: 'quintavelloro://app', mark: null }, 'about:blank');
      },

      'frames inside the page still load': async () => {
        const frames = await host.evaluate(`new Promise((resolve) => {
          const inline = document.createElement('iframe');
          inline.srcdoc = '<p>hola</p>';
          const data = document.createElement('iframe');
          data.src = 'data:text/html,<p>hola</p>';
          let loaded = 0;
          const done = () => { if (++loaded === 2) resolve({ inline: inline.contentDocument?.body?.textContent ?? null,
                                                               dataLoaded: true, top: location.href }); };
          inline.onload = done;
          data.onload = done;
          document.body.append(inline, data);
          setTimeout(() => resolve({ timedOut: true, loaded }), 10000);
        })`);
        equal(frames, { inline: 'hola', dataLoaded: true, top: 'quintavelloro://app/' }, 'frames');
      },

      'a path of the interface that names no file still shows the interface': async () => {
        await host.evaluate(`(setTimeout(() => { window.location = 'quintavelloro://app/no/such/page'; }, 300), true)`);
        const deadline = Date.now() + 15000;
        let state = null;
        while (Date.now() < deadline && !(state?.ready && state.href.endsWith('/no/such/page'))) {
          await sleep(200);
          state = await pageState(host);
        }
        equal(state && { href: state.href, origin: state.origin, ready: state.ready },
          { href: 'quintavelloro://app/no/such/page', origin: 'quintavelloro://app', ready: true }, 'the page at the unknown path');
      },
    });
  });
} finally {
  browser.remove();
  foreign.close();
}
