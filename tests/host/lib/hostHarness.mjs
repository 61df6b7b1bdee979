// Drives the real QUINTAVELLORO host under a display (Xvfb in tests) without any test
// code in the host itself: the page is reached through WebKit's remote inspector.
//
// API
//   const host = await startHost({ exe, cwd, env, inspect })
//     exe      path of the host executable (default: process.env.QV_HOST_EXE)
//     cwd      working directory of the host (default: a fresh temporary folder)
//     env      extra environment variables
//     inspect  open the remote inspector (default true)
//     home     an existing folder to use as HOME (kept after stop; default: a fresh one,
//              removed on stop); XDG_DATA_HOME is <home>/data
//     The host runs with an isolated HOME and XDG_DATA_HOME (so its own web profile)
//     on process.env.DISPLAY; it throws when DISPLAY is unset.
//   host.pid, host.home, host.cwd
//   await host.waitForPage(timeoutMs)     resolves once the page has loaded its root element
//   await host.evaluate(expression)        evaluates in the page; awaits promises; returns the
//                                          value (JSON-serialisable) or throws Error(text)
//   await host.invoke(cmd, args)           calls a host command through the page's bridge;
//                                          resolves { ok: true, value } or { ok: false, error }
//   host.disconnect()                      drops the inspector connection; the next call opens a
//                                          new one (after the page's web process was replaced)
//   await host.windowId(timeoutMs)         the X window id of the host's main window
//   host.stdout(), host.stderr()           what the host printed so far
//   await host.stop()                      SIGTERM by PID (SIGKILL after 5 s); returns exit code;
//                                          removes the temporary folders
//   await withHost(options, async (host) => { ... })   start, run, always stop
//   check(condition, message) / equal(actual, expected, message)   assertions that throw
//   runTests({ name: async () => {...}, ... })          runs them in order, prints
//                                          "N passed, N failed" and sets the exit code
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync, mkdirSync } from 'node:fs';
import { createServer } from 'node:net';
import { tmpdir } from 'node:os';
import { join, resolve } from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export async function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.once('error', reject);
    server.listen(0, '127.0.0.1', () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

async function fetchText(url) {
  const response = await fetch(url);
  return response.text();
}

class InspectorSession {
  constructor(socket) {
    this.socket = socket;
    this.nextId = 1;
    this.pending = new Map();
    this.targetId = null;
    this.targetReady = new Promise((resolve) => { this.resolveTarget = resolve; });
    socket.addEventListener('message', (event) => this.onMessage(JSON.parse(String(event.data))));
    socket.addEventListener('close', () => {
      for (const waiter of this.pending.values()) waiter({ error: { message: 'the inspector connection closed' } });
      this.pending.clear();
    });
  }

  onMessage(message) {
    if (message.method === 'Target.targetCreated') {
      this.targetId = message.params.targetInfo.targetId;
      this.resolveTarget(this.targetId);
    } else if (message.method === 'Target.dispatchMessageFromTarget') {
      const inner = JSON.parse(message.params.message);
      const waiter = inner.id !== undefined && this.pending.get(inner.id);
      if (waiter) {
        this.pending.delete(inner.id);
        waiter(inner);
      }
    }
  }

  async send(method, params) {
    const targetId = await this.targetReady;
    if (this.socket.readyState !== WebSocket.OPEN) return { error: { message: 'the inspector connection is closed' } };
    const id = this.nextId++;
    const answer = new Promise((resolve) => this.pending.set(id, resolve));
    this.socket.send(JSON.stringify({
      id, method: 'Target.sendMessageToTarget',
      params: { targetId, message: JSON.stringify({ id, method, params }) },
    }));
    return answer;
  }

  close() {
    try { this.socket.close(); } catch { /* already closed */ }
  }
}

export async function startHost({ exe = process.env.QV_HOST_EXE, cwd, env = {}, inspect = true, home: keptHome } = {}) {
  if (!exe) throw new Error('QV_HOST_EXE is not set');
  if (!process.env.DISPLAY) throw new Error('DISPLAY is not set (run under Xvfb)');
  const home = keptHome ?? mkdtempSync(join(tmpdir(), 'qv-host-home-'));
  const workDir = cwd ?? mkdtempSync(join(tmpdir(), 'qv-host-cwd-'));
  mkdirSync(join(home, 'data'), { recursive: true });
  const port = inspect ? await freePort() : null;
  const childEnv = {
    ...process.env, HOME: home, XDG_DATA_HOME: join(home, 'data'), XDG_CACHE_HOME: join(home, 'cache'),
    XDG_CONFIG_HOME: join(home, 'config'),
    // No GPU shader cache in the throw-away home: it is still being written when the host ends.
    MESA_SHADER_CACHE_DISABLE: 'true', ...env,
  };
  if (inspect) childEnv.WEBKIT_INSPECTOR_HTTP_SERVER = `127.0.0.1:${port}`;
  const child = spawn(resolve(exe), [], { cwd: workDir, env: childEnv, stdio: ['ignore', 'pipe', 'pipe'] });
  let out = '';
  let err = '';
  child.stdout.on('data', (chunk) => { out += chunk; });
  child.stderr.on('data', (chunk) => { err += chunk; });
  const exited = new Promise((resolve) => child.once('exit', (code, signal) => resolve(code ?? signal)));
  let session = null;

  const host = {
    pid: child.pid, home, cwd: workDir, process: child, exited,
    stdout: () => out,
    stderr: () => err,

    async connect(timeoutMs = 20000) {
      if (session) return session;
      const deadline = Date.now() + timeoutMs;
      while (Date.now() < deadline) {
        try {
          const listing = await fetchText(`http://127.0.0.1:${port}/`);
          const match = listing.match(/\/socket\/\d+\/\d+\/WebPage/);
          if (match) {
            const socket = new WebSocket(`ws://127.0.0.1:${port}${match[0]}`);
            await new Promise((resolve, reject) => {
              socket.addEventListener('open', resolve, { once: true });
              socket.addEventListener('error', reject, { once: true });
            });
            session = new InspectorSession(socket);
            return session;
          }
        } catch { /* not listening yet */ }
        await sleep(100);
      }
      throw new Error(`the host's inspector did not answer; stderr:\n${err}`);
    },

    disconnect() {
      session?.close();
      session = null;
    },

    async evaluate(expression) {
      const inspector = await host.connect();
      const wrapped = `(async () => (${expression}))().then((v) => JSON.stringify({ v }), (e) => JSON.stringify({ e: typeof e === 'string' ? e : String(e && e.message !== undefined ? e.message : e), raw: typeof e }))`;
      const first = await inspector.send('Runtime.evaluate', { expression: wrapped });
      if (first.error) throw new Error(JSON.stringify(first.error));
      let result = first.result.result;
      if (result.type === 'object' && result.objectId) {
        const settled = await inspector.send('Runtime.awaitPromise', { promiseObjectId: result.objectId, returnByValue: true });
        if (settled.error) throw new Error(JSON.stringify(settled.error));
        result = settled.result.result;
      }
      const parsed = JSON.parse(result.value);
      if ('e' in parsed) throw Object.assign(new Error(parsed.e), { thrown: parsed.e, rawType: parsed.raw });
      return parsed.v;
    },

    async invoke(cmd, args) {
      return host.evaluate(`window.__QUINTAVELLORO_IPC__.invoke(${JSON.stringify(cmd)}, ${args === undefined ? 'undefined' : JSON.stringify(args)})
        .then((value) => ({ ok: true, value }), (error) => ({ ok: false, error, type: typeof error }))`);
    },

    async waitForPage(timeoutMs = 30000) {
      const deadline = Date.now() + timeoutMs;
      let last = null;
      while (Date.now() < deadline) {
        try {
          // A page whose web process died never answers: give each question only the time left.
          let timer;
          const unanswered = new Promise((_, reject) => {
            timer = setTimeout(() => reject(new Error('the page does not answer')), Math.max(0, deadline - Date.now()));
          });
          const loaded = await Promise.race([
            host.evaluate(`document.readyState === 'complete' && document.getElementById('root') !== null`), unanswered,
          ]).finally(() => clearTimeout(timer));
          if (loaded) return;
        } catch (error) { last = error; }
        await sleep(100);
      }
      throw new Error(`the page did not load: ${last}; stderr:\n${err}`);
    },

    async windowId(timeoutMs = 20000) {
      const deadline = Date.now() + timeoutMs;
      while (Date.now() < deadline) {
        try {
          const ids = execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(child.pid)], { encoding: 'utf8' })
            .split('\n').filter(Boolean);
          for (const id of ids) {
            const name = execFileSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).trim();
            if (name.startsWith('QUINTAVELLORO')) return id;
          }
        } catch { /* not mapped yet */ }
        await sleep(100);
      }
      const state = child.exitCode ?? child.signalCode ?? 'still running';
      throw new Error(`the host window did not appear (host: ${state}); stderr:\n${err.slice(-2000)}`);
    },

    async stop() {
      session?.close();
      if (child.exitCode === null && child.signalCode === null) {
        child.kill('SIGTERM');
        const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
        await exited;
        clearTimeout(timer);
      }
      // The web view's helper processes end a moment after the host: retry while they finish.
      await sleep(500);
      const remove = (path) => {
        try {
          rmSync(path, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
        } catch (error) {
          console.warn(`could not remove ${path}: ${error.message}`);
        }
      };
      if (!keptHome) remove(home);
      if (!cwd) remove(workDir);
      return exited;
    },
  };
  return host;
}

export async function withHost(options, body) {
  const host = await startHost(options);
  try {
    return await body(host);
  } finally {
    await host.stop();
  }
}

export function check(condition, message) {
  if (!condition) throw new Error(message);
}

export function equal(actual, expected, message) {
  const a = JSON.stringify(actual);
  const b = JSON.stringify(expected);
  if (a !== b) throw new Error(`${message}\n  expected: ${b}\n  actual:   ${a}`);
}

export async function runTests(tests) {
  let passed = 0;
  let failed = 0;
  for (const [name, body] of Object.entries(tests)) {
    try {
      await body();
      passed += 1;
      console.log(`ok - ${name}`);
    } catch (error) {
      failed += 1;
      console.log(`not ok - ${name}\n  ${String(error && error.stack || error).replace(/\n/g, '\n  ')}`);
    }
  }
  console.log(`${passed} passed, ${failed} failed`);
  process.exitCode = failed === 0 ? 0 : 1;
}
