// Readable texts in the real host under Xvfb, in both themes: every visible text of the five screens
// and the settings dialog reaches 4.5:1 (large text 3:1) against what
// lies behind it, and the status drop-down of an order row, as the display shows it, has text that
// stands out from its own box (the toolkit once drew a light box under the page's light text).
import { check, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';
import { contrastRatio, contrastReport, describeFailures } from './lib/contrast.mjs';
import { grabPixels, resizeWindow } from './lib/hostWindow.mjs';

const click = (testId) => `(document.querySelector('[data-testid=${testId}]').click(), true)`;
const shown = (selector) => `!!document.querySelector(${JSON.stringify(selector)})`;

const SCREENS = [
  { name: 'dashboard', open: click('tab-dashboard'), ready: '[data-testid=dashboard]' },
  { name: 'order list', open: click('tab-orders'), ready: 'select[aria-label^="Estado de la orden"]' },
  { name: 'counter', open: click('tab-pos'), ready: '[data-testid=counter-sales]' },
  { name: 'catalogue', open: click('tab-catalog'), ready: '[data-testid=tab-catalog][aria-selected=true]' },
  { name: 'inventory', open: click('tab-inventory'), ready: '[data-testid=inventory-screen]' },
  { name: 'settings dialog', open: click('header-settings-btn'), ready: '[data-testid=workshop-settings-modal]',
    root: '[data-testid=workshop-settings-modal]', close: click('close-settings-btn') },
];

async function setTheme(host, theme) {
  const dark = await host.evaluate(`document.documentElement.classList.contains('dark')`);
  if (dark !== (theme === 'dark')) await host.evaluate(click('theme-toggle-btn'));
  await until(host, `document.documentElement.classList.contains('dark') === ${theme === 'dark'}`, `the ${theme} theme`);
}

/** The status drop-down of the first order row as drawn: its box colour and the contrast of its text on it. */
async function drawnStatusContrast(host) {
  const box = await host.evaluate(`(() => {
    const r = document.querySelector('select[aria-label^="Estado de la orden"]').getBoundingClientRect();
    return { x: r.x, y: r.y, width: r.width, height: r.height };
  })()`);
  // Inside the border, left of the arrow.
  const pixels = await grabPixels(host, { x: box.x + 3, y: box.y + 3, width: box.width - 40, height: box.height - 6 });
  const counts = new Map();
  const all = [];
  for (let y = 0; y < pixels.height; y++) {
    for (let x = 0; x < pixels.width; x++) {
      const [r, g, b] = pixels.at(x, y);
      all.push({ r, g, b });
      const key = `${r},${g},${b}`;
      counts.set(key, (counts.get(key) ?? 0) + 1);
    }
  }
  const [r, g, b] = [...counts.entries()].sort((p, q) => q[1] - p[1])[0][0].split(',').map(Number);
  const boxColour = { r, g, b };
  return { boxColour, ratio: Math.max(...all.map((pixel) => contrastRatio(pixel, boxColour))) };
}

const technicianHeader = {
  'a technician\'s header is readable in both themes': () => withHost({}, async (host) => {
    // A base technician PIN (stored as typed) starts the interface locked; the PIN opens it as a technician.
    await openAsAdministrator(host, { tech_pin: '5555' });
    await until(host, shown('[data-testid=keypad-5]'), 'the lock screen');
    for (let press = 0; press < 4; press++) await host.evaluate(click('keypad-5'));
    await until(host, `document.querySelector('[data-testid=user-role-badge]')?.textContent === 'TÉCNICO'
      && !document.querySelector('[data-testid=lock-screen-container]')`, 'the technician\'s interface');
    const problems = [];
    for (const theme of ['dark', 'light']) {
      await setTheme(host, theme);
      const report = await host.evaluate(contrastReport('header'));
      if (report.failures.length > 0) problems.push(`${theme}: ${describeFailures(report.failures)}`);
    }
    check(problems.length === 0, `texts below the contrast they need:\n${problems.join('\n')}`);
  }),
};

await runTests(Object.fromEntries(['dark', 'light'].map((theme) => [
  `in the ${theme} theme every text of the screens and the settings dialog is readable, and so is an order's status as drawn`,
  () => withHost({}, async (host) => {
    await openAsAdministrator(host, {});
    await resizeWindow(host, 1320, 840);
    await setTheme(host, theme);
    const problems = [];
    for (const screen of SCREENS) {
      await host.evaluate(screen.open);
      await until(host, shown(screen.ready), `the ${screen.name}`);
      await new Promise((resolve) => setTimeout(resolve, 500));
      const report = await host.evaluate(contrastReport(screen.root ?? 'body'));
      check(report.checked > 20, `${screen.name}: only ${report.checked} texts found`);
      if (report.failures.length > 0) problems.push(`${screen.name}: ${report.failures.length} of ${report.checked}\n${describeFailures(report.failures)}`);
      if (screen.name === 'order list') {
        const status = await drawnStatusContrast(host);
        if (status.ratio < 4.5) problems.push(`order list: the status drop-down's text reaches ${status.ratio.toFixed(2)}:1 on its box ${JSON.stringify(status.boxColour)}`);
      }
      if (screen.close) await host.evaluate(screen.close);
    }
    check(problems.length === 0, `texts below the contrast they need:\n${problems.join('\n')}`);
  }),
]).concat(Object.entries(technicianHeader))));
