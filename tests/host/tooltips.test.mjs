// The page's tooltips in the real host under Xvfb: a tooltip shown over a header button goes away
// when a dialog opens over the button under a still pointer, whether a click or the page itself
// opened it.
import { execFileSync } from 'node:child_process';
import { check, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const run = (...command) => execFileSync(command[0], command.slice(1), { encoding: 'utf8' });

// The host's tooltip windows now on screen (the toolkit maps one per tooltip shown).
function shownTooltips(pid) {
  const ids = run('xwininfo', '-root', '-children').match(/^\s+0x[0-9a-f]+/gm)?.map((id) => id.trim()) ?? [];
  return ids.filter((id) => {
    let props;
    try {
      props = run('xprop', '-id', id, '_NET_WM_WINDOW_TYPE', '_NET_WM_PID');
    } catch {
      return false;  // gone meanwhile
    }
    if (!/_NET_WM_WINDOW_TYPE_TOOLTIP/.test(props) || !props.includes(`_NET_WM_PID(CARDINAL) = ${pid}\n`)) return false;
    try {
      return /Map State: IsViewable/.test(run('xwininfo', '-id', id));
    } catch {
      return false;
    }
  });
}

async function waitFor(condition, what, timeoutMs = 15000) {
  for (const deadline = Date.now() + timeoutMs; !condition(); await sleep(100)) {
    check(Date.now() < deadline, `timed out waiting for ${what}`);
  }
}

// Rests the pointer on the settings button of the header until its tooltip shows.
async function hoverUntilTooltip(host) {
  const info = run('xwininfo', '-id', await host.windowId());
  const origin = ['X', 'Y'].map((axis) => Number(info.match(new RegExp(`Absolute upper-left ${axis}:\\s+(-?\\d+)`))[1]));
  const [x, y] = (await host.evaluate(`(() => {
    const box = document.querySelector('[data-testid=header-settings-btn]').getBoundingClientRect();
    return [box.x + box.width / 2, box.y + box.height / 2];
  })()`)).map((value, axis) => origin[axis] + Math.round(value));
  run('xdotool', 'mousemove', String(x - 4), String(y));
  run('xdotool', 'mousemove', String(x), String(y));
  await until(host, `document.querySelector('[data-testid=header-settings-btn]').matches(':hover')`, 'the pointer on the button');
  await waitFor(() => shownTooltips(host.pid).length === 1, 'the button\'s tooltip');
}

const openers = {
  'a click on the button': () => run('xdotool', 'click', '1'),
  // A dialog the page opens on its own: the display sees no input at all.
  'the page itself': (host) => host.evaluate(`(document.querySelector('[data-testid=header-settings-btn]').click(), true)`),
};

await runTests(Object.fromEntries(Object.entries(openers).map(([opener, open]) => [
  `a tooltip shown over a header button goes away when ${opener} opens a dialog over it`,
  () => withHost({}, async (host) => {
    await openAsAdministrator(host, {});
    await hoverUntilTooltip(host);
    await open(host);
    await until(host, `!!document.querySelector('[data-testid=workshop-settings-modal]')`, 'the settings dialog');
    // The view has tested what lies under the still pointer again: the dialog's backdrop.
    await until(host, `!document.querySelector('[data-testid=header-settings-btn]').matches(':hover')`, 'the button left');
    await waitFor(() => shownTooltips(host.pid).length === 0, 'the tooltip to go away');
    // Still gone after the page has drawn more frames.
    await host.evaluate(`new Promise((done) => { let left = 10; const next = () => (--left ? requestAnimationFrame(next) : done(true)); requestAnimationFrame(next); })`);
    check(shownTooltips(host.pid).length === 0, 'a tooltip shows over the dialog');
  }),
])));
