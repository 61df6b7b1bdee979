// Dialogs and keys in the real host under Xvfb: the settings dialog keeps its place and size while
// its tabs change and its messages come and go; the counter's scan notice leaves the parts grid where
// it is; and Ctrl+K, typed on the keyboard, opens the global search and closes it again, as Escape does.
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';
import { pressKeys, resizeWindow, typeText } from './lib/hostWindow.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const click = (selector) => `(document.querySelector(${JSON.stringify(selector)}).click(), true)`;
const shown = (selector) => `!!document.querySelector(${JSON.stringify(selector)})`;
const rectOf = (selector) => `(() => {
  const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
  return [r.x, r.y, r.width, r.height].map(Math.round).join(',');
})()`;

const SETTINGS = '[data-testid=workshop-settings-modal]';
// What must not move: the card (place and size), its close button and its tab row.
const STEADY = [`${SETTINGS} > div`, '[data-testid=close-settings-btn]', `${SETTINGS} [role=tablist]`];
const steadyPlaces = async (host) => Promise.all(STEADY.map((selector) => host.evaluate(rectOf(selector))));

await runTests({
  'the settings dialog stays put through tab changes and messages, and the scan notice leaves the parts grid in place': () =>
    withHost({}, async (host) => {
      await openAsAdministrator(host, {});
      await resizeWindow(host, 1320, 840);
      await host.evaluate(click('[data-testid=header-settings-btn]'));
      await until(host, shown(SETTINGS), 'the settings dialog');
      await sleep(300);
      const first = await steadyPlaces(host);
      const tabs = await host.evaluate(`[...document.querySelectorAll('${SETTINGS} [role=tab]')].map((tab) => tab.textContent)`);
      for (const index of [...tabs.keys()].slice(1).concat(0)) {
        await host.evaluate(`(document.querySelectorAll('${SETTINGS} [role=tab]')[${index}].click(), true)`);
        await sleep(400);
        equal(await steadyPlaces(host), first, `after the tab "${tabs[index]}"`);
      }
      // A message of the access section comes up.
      await host.evaluate(`(qvTest.type(document.querySelector('[data-testid=section-tech-name-input]'), 'Ana'),
        qvTest.type(document.querySelector('[data-testid=section-tech-pin-input]'), '12'), qvTest.button('Añadir').click(), true)`);
      await until(host, shown('[data-testid=access-control-message]'), 'the access section\'s message');
      equal(await steadyPlaces(host), first, 'with a message shown');
      await host.evaluate(click('[data-testid=close-settings-btn]'));

      await host.evaluate(click('[data-testid=tab-pos]'));
      await until(host, shown('[data-testid=pos-parts-grid] button'), 'the counter\'s parts');
      const grid = await host.evaluate(rectOf('[data-testid=pos-parts-grid]'));
      // A scan: the code and its Enter typed in one burst, keys less than 50 ms apart.
      await typeText(host, '4711999', 5, 'Return');
      await until(host, shown('[data-testid=pos-scan-notification]'), 'the scan notice');
      equal(await host.evaluate(rectOf('[data-testid=pos-parts-grid]')), grid, 'the parts grid with the scan notice shown');
      await until(host, `!document.querySelector('[data-testid=pos-scan-notification]')`, 'the scan notice to go', 10000);
      equal(await host.evaluate(rectOf('[data-testid=pos-parts-grid]')), grid, 'the parts grid after the scan notice');
    }),

  'Ctrl+K typed on the keyboard opens the global search; Ctrl+K or Escape closes it': () =>
    withHost({}, async (host) => {
      await openAsAdministrator(host, {});
      const field = 'input[aria-label="Búsqueda global"]';
      for (const closer of ['ctrl+k', 'Escape']) {
        await pressKeys(host, 'ctrl+k');
        await until(host, `document.activeElement === document.querySelector('${field}')`, 'the search field focused');
        await pressKeys(host, closer);
        await until(host, `!document.querySelector('${field}')`, `the search closed by ${closer}`);
      }
      check(await host.evaluate(shown('[data-testid=tab-dashboard]')), 'the screens are still there');
    }),
});
