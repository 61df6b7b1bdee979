// The host's window as the X server sees it: its size, where it lies, what it shows, and keys typed
// into it. Needs xdotool, xwininfo and ImageMagick's import on the test display.
import { execFileSync } from 'node:child_process';

const run = (command, ...args) => execFileSync(command, args.map(String), { encoding: 'utf8' });
const runBytes = (command, ...args) => execFileSync(command, args.map(String), { maxBuffer: 64 << 20 });
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Sets the window's size and waits until the page has taken it. */
export async function resizeWindow(host, width, height) {
  const id = await host.windowId();
  run('xdotool', 'windowsize', '--sync', id, width, height);
  run('xdotool', 'windowmove', '--sync', id, 0, 0);
  for (let tries = 0; tries < 50; tries++) {
    if (await host.evaluate(`innerWidth === ${width} && innerHeight === ${height}`)) return;
    await sleep(100);
  }
  throw new Error(`the page did not take the size ${width}x${height}`);
}

/** The screen position of the page's top-left corner. */
export async function pageOrigin(host) {
  const info = run('xwininfo', '-id', await host.windowId());
  return ['X', 'Y'].map((axis) => Number(info.match(new RegExp(`Absolute upper-left ${axis}:\\s+(-?\\d+)`))[1]));
}

/** The pixels the display shows in a rectangle of the page (page coordinates): { width, height, at(x, y) → [r, g, b] }. */
export async function grabPixels(host, { x, y, width, height }) {
  const [left, top] = await pageOrigin(host);
  const [w, h] = [Math.round(width), Math.round(height)];
  const bytes = runBytes('import', '-display', process.env.DISPLAY, '-window', 'root',
    '-crop', `${w}x${h}+${left + Math.round(x)}+${top + Math.round(y)}`, '-depth', '8', 'rgb:-');
  return { width: w, height: h, at: (px, py) => [...bytes.subarray((py * w + px) * 3, (py * w + px) * 3 + 3)] };
}

/** Presses a key or chord (such as "ctrl+k") in the window as the keyboard does. */
export async function pressKeys(host, chord) {
  run('xdotool', 'windowfocus', '--sync', await host.windowId());
  run('xdotool', 'key', chord);
}

/** Types `text` with keys `delayMs` apart and then, as promptly, the key `thenKey` if given (a scanner's Return). */
export async function typeText(host, text, delayMs, thenKey) {
  run('xdotool', 'windowfocus', '--sync', await host.windowId());
  run('xdotool', 'type', '--delay', delayMs, '--terminator', 'END', text, 'END', ...(thenKey ? ['key', thenKey] : []));
}
