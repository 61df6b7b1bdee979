// What the benchmarks that set the real host beside Chromium in app mode share: Chromium opened on
// the same dist/ with a fresh profile (the host is started by tests/host/lib/hostHarness.mjs), a way
// to wait for an expression in either page, the setup wizard's appearance, and opening the interface
// as the administrator.
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium as playwright } from 'playwright-core';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

/** Evaluates `expression` until it answers a true value; answers that value. */
export async function until(evaluate, expression, what, timeoutMs = 30000, pollMs = 10) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const value = await evaluate(expression).catch(() => null);
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await sleep(pollMs);
  }
}

export const WIZARD_SEEN = `document.querySelector('[data-testid=initial-setup-modal-overlay]') ? performance.timeOrigin + performance.now() : null`;

/** Marks setup done with no PIN lock and no accounts: the next load opens as the administrator. */
export const OPEN_AS_ADMINISTRATOR = `new Promise((resolve, reject) => {
  const open = indexedDB.open('QuintavelloroDB');
  open.onerror = () => reject(String(open.error));
  open.onsuccess = () => {
    const db = open.result;
    const tx = db.transaction('settings', 'readwrite');
    const store = tx.objectStore('settings');
    const get = store.get('workshop_default');
    get.onsuccess = () => store.put({ ...get.result, is_initial_setup_completed: true, pin_lock_enabled: false, technicians: [], tech_pin: '' });
    tx.oncomplete = () => { db.close(); localStorage.setItem('quintavelloro_initial_setup_completed', 'true'); resolve(true); };
    tx.onerror = () => reject(String(tx.error));
  };
})`;

/**
 * Starts Debian's Chromium in app mode on `url` with a fresh profile, 1320x840; answers
 * { pid, page, evaluate, close } once the page is there.
 */
export async function openChromiumApp(url) {
  const profile = mkdtempSync(join(tmpdir(), 'qv-bench-chromium-'));
  const child = spawn('/usr/bin/chromium', [`--app=${url}`, `--user-data-dir=${profile}`, '--remote-debugging-port=0',
    '--no-sandbox', '--disable-gpu', '--no-first-run', '--disable-background-networking', '--disable-component-update',
    '--disable-sync', '--disable-quic', '--window-size=1320,840'], { stdio: 'ignore' });
  let browser = null;
  const close = async () => {
    await browser?.close().catch(() => {});
    child.kill('SIGTERM');
    await new Promise((resolve) => (child.exitCode !== null ? resolve() : child.once('exit', resolve)));
    await sleep(300);
    rmSync(profile, { recursive: true, force: true, maxRetries: 5 });
  };
  try {
    let port = null;
    for (let attempt = 0; attempt < 300 && !port; attempt++) {
      try { port = readFileSync(join(profile, 'DevToolsActivePort'), 'utf8').split('\n')[0]; } catch { await sleep(10); }
    }
    browser = await playwright.connectOverCDP(`http://127.0.0.1:${port}`);
    let page = null;
    for (let attempt = 0; attempt < 300 && !page; attempt++) {
      page = browser.contexts().flatMap((context) => context.pages()).find((p) => p.url().startsWith(url)) ?? null;
      if (!page) await sleep(10);
    }
    if (!page) throw new Error('the Chromium page did not appear');
    return { pid: child.pid, page, evaluate: (expression) => page.evaluate(expression), close };
  } catch (error) {
    await close();
    throw error;
  }
}
