// The smallest window the host allows (1000x650) in the real host under Xvfb: on every screen, also
// scrolled to its end, each tab can still be clicked (nothing lies over it), and the main action of
// the dashboard, the order list, the counter and the settings dialog lies in view and uncovered.
import { check, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';
import { resizeWindow } from './lib/hostWindow.mjs';

const TABS = ['dashboard', 'orders', 'catalog', 'pos', 'inventory'];

// What of `selector` the pointer would hit at its centre, now: 'hit', 'covered' or 'out of view'.
const reach = (selector) => `(() => {
  const element = document.querySelector(${JSON.stringify(selector)});
  if (!element) return 'missing';
  const box = element.getBoundingClientRect();
  const [x, y] = [box.x + box.width / 2, box.y + box.height / 2];
  if (box.width === 0 || y < 0 || y > innerHeight || x < 0 || x > innerWidth) return 'out of view';
  const top = document.elementFromPoint(x, y);
  return element.contains(top) ? 'hit' : 'covered by ' + (top?.outerHTML.slice(0, 80) ?? 'nothing');
})()`;
const buttonWithText = (text) => `[...document.querySelectorAll('button')].find((b) => b.textContent.includes(${JSON.stringify(text)}))`;
const markButton = (text, mark) => `(${buttonWithText(text)}?.setAttribute('data-reach', '${mark}'), true)`;

// Main actions: a button of the screen known by its text, in view without scrolling.
const MAIN_ACTIONS = [
  { tab: 'dashboard', text: 'Arqueo / Cierre Diario' },
  { tab: 'orders', text: 'Nueva Orden de Reparación' },
  { tab: 'pos', text: 'Cobrar & Emitir Ticket' },
];

await runTests({
  'at 1000x650 the tabs stay clickable on every screen scrolled to its end, and the main actions lie in view': () =>
    withHost({}, async (host) => {
      await openAsAdministrator(host, {});
      await resizeWindow(host, 1000, 650);
      const problems = [];
      for (const screen of TABS) {
        await host.evaluate(`(document.querySelector('[data-testid=tab-${screen}]').click(), scrollTo(0, 0), true)`);
        await new Promise((resolve) => setTimeout(resolve, 800));
        const action = MAIN_ACTIONS.find((entry) => entry.tab === screen);
        if (action) {
          await until(host, `!!${buttonWithText(action.text)}`, `the ${screen} screen's main action`);
          await host.evaluate(markButton(action.text, 'main'));
          const seen = await host.evaluate(reach('[data-reach=main]'));
          if (seen !== 'hit') problems.push(`${screen}: "${action.text}" ${seen}`);
        }
        await host.evaluate(`(scrollTo(0, document.documentElement.scrollHeight), true)`);
        await new Promise((resolve) => setTimeout(resolve, 300));
        for (const tab of TABS) {
          const seen = await host.evaluate(reach(`[data-testid=tab-${tab}]`));
          if (seen !== 'hit') problems.push(`${screen} scrolled to its end: tab ${tab} ${seen}`);
        }
      }
      // The counter's parts list keeps room for more than one row of cards.
      await host.evaluate(`(document.querySelector('[data-testid=tab-pos]').click(), scrollTo(0, 0), true)`);
      await until(host, `!!document.querySelector('[data-testid=pos-parts-grid] button')`, 'the counter\'s parts');
      const rows = await host.evaluate(`(() => {
        const grid = document.querySelector('[data-testid=pos-parts-grid]').getBoundingClientRect();
        const card = document.querySelector('[data-testid=pos-parts-grid] button').getBoundingClientRect();
        return (Math.min(grid.bottom, innerHeight) - grid.top) / card.height;
      })()`);
      if (rows < 2) problems.push(`counter: the parts list shows room for ${rows.toFixed(1)} rows of cards`);

      await host.evaluate(`(document.querySelector('[data-testid=header-settings-btn]').click(), true)`);
      await until(host, `!!document.querySelector('[data-testid=workshop-settings-modal]')`, 'the settings dialog');
      for (const selector of ['[data-testid=close-settings-btn]', '[data-testid=workshop-settings-modal] [role=tab]:last-child']) {
        const seen = await host.evaluate(reach(selector));
        if (seen !== 'hit') problems.push(`settings dialog: ${selector} ${seen}`);
      }
      check(problems.length === 0, `at 1000x650:\n${problems.join('\n')}`);
    }),
});
