// The page's local storage and IndexedDB live in one fixed per-user folder and survive restarts;
// one process keeps the profile, and a second start brings its window forward instead.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, equal, runTests, startHost, withHost } from './lib/hostHarness.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const run = (...command) => execFileSync(command[0], command.slice(1), { encoding: 'utf8' });
const viewable = (id) => /Map State: IsViewable/.test(run('xwininfo', '-id', id));

async function waitFor(condition, what, timeoutMs = 10000) {
  for (const deadline = Date.now() + timeoutMs; !(await condition()); await sleep(100)) {
    check(Date.now() < deadline, `timed out waiting for ${what}`);
  }
}

await runTests({
  'local storage and IndexedDB written in one run are there in the next': async () => {
    const home = mkdtempSync(join(tmpdir(), 'qv-profile-'));
    try {
      await withHost({ home }, async (host) => {
        await host.waitForPage();
        await host.evaluate(`(async () => {
          localStorage.setItem('quintavelloro_profile_check', 'kept');
          await new Promise((resolve, reject) => {
            const open = indexedDB.open('qv_profile_check', 1);
            open.onupgradeneeded = () => open.result.createObjectStore('items');
            open.onsuccess = () => {
              const tx = open.result.transaction('items', 'readwrite');
              tx.objectStore('items').put('kept', 'one');
              tx.oncomplete = () => { open.result.close(); resolve(); };
              tx.onerror = () => reject(tx.error);
            };
            open.onerror = () => reject(open.error);
          });
        })()`);
      });
      check(existsSync(join(home, 'data', 'quintavelloro', 'webview')), 'profile folder missing');
      await withHost({ home }, async (host) => {
        await host.waitForPage();
        equal(await host.evaluate(`localStorage.getItem('quintavelloro_profile_check')`), 'kept', 'local storage');
        equal(await host.evaluate(`new Promise((resolve, reject) => {
          const open = indexedDB.open('qv_profile_check', 1);
          open.onsuccess = () => {
            const get = open.result.transaction('items').objectStore('items').get('one');
            get.onsuccess = () => resolve(get.result ?? null);
            get.onerror = () => reject(get.error);
          };
          open.onerror = () => reject(open.error);
        })`), 'kept', 'IndexedDB');
      });
    } finally {
      try {
        rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
      } catch (error) {
        console.warn(`could not remove ${home}: ${error.message}`);
      }
    }
  },

  'a second start on the same profile shows the running window and ends, leaving one process and its storage': () =>
    withHost({}, async (host) => {
      await host.waitForPage();
      await host.evaluate(`(localStorage.setItem('quintavelloro_profile_check', 'first'), true)`);
      const window = await host.windowId();
      run('xdotool', 'windowunmap', window);  // out of sight, as if minimised
      await waitFor(() => !viewable(window), 'the window hidden');

      const second = await startHost({ home: host.home, inspect: false });
      try {
        const ended = await Promise.race([second.exited, sleep(15000).then(() => 'still running')]);
        equal(ended, 0, `the second start's exit; stderr: ${second.stderr()}`);
      } finally {
        await second.stop();
      }
      await waitFor(() => viewable(window), 'the running window brought forward');
      check(host.process.exitCode === null, 'the first process still runs');
      const windows = run('xdotool', 'search', '--onlyvisible', '--name', 'Software Profesional').split('\n').filter(Boolean);
      equal(windows, [window], 'one window of the program on screen');
      equal(await host.evaluate(`localStorage.getItem('quintavelloro_profile_check')`), 'first', 'local storage');
    }),
  'a start while the running process ends (an update\'s new version) waits for the profile and opens': async () => {
    const first = await startHost({ inspect: false });
    let second;
    try {
      await first.windowId();
      first.process.kill('SIGTERM');
      second = await startHost({ home: first.home });
      await second.waitForPage();
      await second.windowId();
      check(second.process.exitCode === null, `the new start runs; stderr: ${second.stderr()}`);
    } finally {
      await second?.stop();
      await first.stop();  // removes the shared home
    }
  },
});
