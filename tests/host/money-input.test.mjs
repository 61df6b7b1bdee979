// Money typed on the keyboard into the real host's web view under Xvfb: the intake budget reads
// "45,50" with a decimal comma as 45.5 while it is typed, as a browser does.
import { execFileSync } from 'node:child_process';
import { equal, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';

const text = (testId) => `document.querySelector('[data-testid=${testId}]')`;

await runTests({
  'a decimal comma typed into the intake budget counts at once': () => withHost({}, async (host) => {
    await openAsAdministrator(host, {});
    await host.evaluate(`qvTest.button('Recibir Equipo').click(), true`);
    await until(host, `!!${text('order-tab-FINANCES')}`, 'the intake form');
    await host.evaluate(`${text('order-tab-FINANCES')}.click(), true`);
    await until(host, `!!${text('amount-labor_price')}`, 'the budget tab');
    await host.evaluate(`(${text('amount-labor_price')}.focus(), ${text('amount-labor_price')}.select(), true)`);

    execFileSync('xdotool', ['windowfocus', '--sync', await host.windowId()]);
    execFileSync('xdotool', ['type', '--delay', '40', '45,50']);
    await until(host, `${text('amount-labor_price')}.value === '45,50'`, 'the typed amount');
    equal(await host.evaluate(`${text('summary-total')}.textContent`), '$45.50', 'order total while the field has the focus');
  }),
});
