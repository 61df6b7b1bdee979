// The real host starts the local service from its working directory's apps/api at start-up.
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync, existsSync, realpathSync } from 'node:fs';
import { connect } from 'node:net';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';

const portAnswers = () => new Promise((resolve) => {
  const socket = connect({ host: '127.0.0.1', port: 3000, timeout: 200 });
  socket.once('connect', () => { socket.destroy(); resolve(true); });
  socket.once('error', () => resolve(false));
  socket.once('timeout', () => { socket.destroy(); resolve(false); });
});

await runTests({
  'at start-up the service in W/apps/api is started with its folder, PORT and NODE_PATH, and outlives the host': async () => {
    const work = mkdtempSync(join(tmpdir(), 'qv-launch-'));
    const folder = join(work, 'apps', 'api');
    const record = join(work, 'seen.json');
    mkdirSync(join(folder, 'dist'), { recursive: true });
    // The fake service records what it saw and stays up (for at most 30 s) like a real one.
    writeFileSync(join(folder, 'dist', 'main.js'), `require('fs').writeFileSync(${JSON.stringify(record)},
      JSON.stringify({ cwd: process.cwd(), PORT: process.env.PORT, NODE_PATH: process.env.NODE_PATH, pid: process.pid }));
      setTimeout(() => {}, 30000);\n`);
    let servicePid = null;
    try {
      await withHost({ inspect: false, cwd: work }, async (host) => {
        // Another program may hold port 3000 (then the launcher must start nothing).
        const deadline = Date.now() + 15000;
        const busy = () => host.stdout().includes('ya se encuentra activa');
        while (!existsSync(record) && !busy()) {
          check(Date.now() < deadline, `nothing happened; stdout: ${host.stdout()} stderr: ${host.stderr()}`);
          await new Promise((r) => setTimeout(r, 100));
        }
        if (busy()) {
          check(await portAnswers(), 'the launcher saw port 3000 answering, but nothing listens there');
          equal(host.stdout(), 'QUINTAVELLORO API ya se encuentra activa en http://localhost:3000\n', 'port 3000 in use');
          check(!existsSync(record), 'a service was started although the port answered');
          return;
        }
        await new Promise((r) => setTimeout(r, 200));
        const { pid, ...seen } = JSON.parse(readFileSync(record, 'utf8'));
        servicePid = pid;
        equal(seen, { cwd: realpathSync(folder), PORT: '3000',
          NODE_PATH: `${folder}/node_modules:${folder}/../../node_modules` }, 'what the service saw');
        check(/^Iniciando backend QUINTAVELLORO API \(NestJS Local Suite\) en segundo plano\.\.\.\nServicio API iniciado con éxito\. PID: \d+\n$/
          .test(host.stdout()), `stdout: ${host.stdout()}`);
        equal(host.stdout().match(/PID: (\d+)/)[1], String(pid), 'the reported PID is the service');
      });
      if (servicePid !== null) {
        const alive = (() => { try { process.kill(servicePid, 0); return true; } catch { return false; } })();
        check(alive, 'the service ended with the host');
      }
    } finally {
      if (servicePid !== null) try { process.kill(servicePid, 'SIGTERM'); } catch { /* already gone */ }
      rmSync(work, { recursive: true, force: true });
    }
  },
});
