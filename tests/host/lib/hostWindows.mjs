// The host's own GTK windows on the test display, found through the X server (xdotool, xprop).
import { execFileSync } from 'node:child_process';

const run = (...command) => execFileSync(command[0], command.slice(1), { encoding: 'utf8' });

/** The ids of the dialog windows of process `pid` on screen titled exactly `title`. */
export function shownDialogs(pid, title) {
  let ids = [];
  try {
    ids = run('xdotool', 'search', '--onlyvisible', '--pid', String(pid), '--name', title).split('\n').filter(Boolean);
  } catch { /* none */ }
  return ids.filter((id) => {
    try {
      const props = run('xprop', '-id', id, 'WM_NAME', '_NET_WM_WINDOW_TYPE');
      return props.includes(`WM_NAME(STRING) = "${title}"\n`) && props.includes('_NET_WM_WINDOW_TYPE_DIALOG');
    } catch {
      return false;  // gone meanwhile
    }
  });
}

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Waits until exactly one such dialog is on screen and gives its id. */
export async function waitForDialog(pid, title, timeoutMs = 10000) {
  for (const deadline = Date.now() + timeoutMs; ; await sleep(100)) {
    const ids = shownDialogs(pid, title);
    if (ids.length === 1) return ids[0];
    if (Date.now() >= deadline) throw new Error(`no single dialog titled ${title} on screen (${ids.length})`);
  }
}

/** Waits until no such dialog is on screen. */
export async function waitForNoDialog(pid, title, timeoutMs = 5000) {
  for (const deadline = Date.now() + timeoutMs; shownDialogs(pid, title).length > 0; await sleep(100)) {
    if (Date.now() >= deadline) throw new Error(`the dialog titled ${title} stays on screen`);
  }
}

/** Presses a key in a window (it is given the focus first). */
export function pressIn(window, key) {
  run('xdotool', 'windowfocus', window);
  run('xdotool', 'key', key);
}
