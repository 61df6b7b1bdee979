// A private cupsd on loopback for printing tests, stopped by its PID.
//
//   const cups = await startPrivateCups({ defaultQueue: 'escpos', queues: true })
//   cups.env          CUPS_SERVER (the private socket), QV_RECEIVED_DIR, QV_CUPS_DEFAULT;
//                     PRINTER and LPDEST removed
//   cups.received     the folder where each job lands as <n>.bin (0001.bin, 0002.bin, ...)
//   await cups.waitForJob(n, timeoutMs)   the bytes of job n (a Buffer)
//   await cups.stop()
//
// With queues, cupsd has two raw socket queues, "escpos" and "stopped" (disabled), both
// sending to a small TCP listener that writes each connection's bytes to one file. Everything
// lives under one temporary folder that stop() removes.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function freePort() {
  return new Promise((resolve, reject) => {
    const s = net.createServer();
    s.on('error', reject);
    s.listen(0, '127.0.0.1', () => {
      const { port } = s.address();
      s.close(() => resolve(port));
    });
  });
}

export async function startPrivateCups({ defaultQueue = '', queues = true } = {}) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'qv-cups-'));
  fs.chmodSync(dir, 0o755);
  const received = path.join(dir, 'received');
  fs.mkdirSync(received);
  for (const sub of ['spool', 'tmp', 'cache', 'state', 'log']) fs.mkdirSync(path.join(dir, sub));
  fs.chmodSync(path.join(dir, 'tmp'), 0o1777);

  // The printer's end of the socket queues: one connection per job.
  let jobCount = 0;
  const listener = net.createServer((socket) => {
    const chunks = [];
    socket.on('data', (c) => chunks.push(c));
    socket.on('end', () => {
      const n = String(++jobCount).padStart(4, '0');
      const tmp = path.join(received, `.${n}.part`);
      fs.writeFileSync(tmp, Buffer.concat(chunks));
      fs.renameSync(tmp, path.join(received, `${n}.bin`));
    });
    socket.on('error', () => {});
  });
  await new Promise((r) => listener.listen(0, '127.0.0.1', r));
  const printerPort = listener.address().port;
  const cupsPort = await freePort();
  const sock = path.join(dir, 'cups.sock');

  fs.writeFileSync(path.join(dir, 'cups-files.conf'), [
    `ServerRoot ${dir}`, `RequestRoot ${dir}/spool`, `TempDir ${dir}/tmp`, `CacheDir ${dir}/cache`,
    `StateDir ${dir}/state`, `AccessLog ${dir}/log/access_log`, `ErrorLog ${dir}/log/error_log`,
    `PageLog ${dir}/log/page_log`, 'FileDevice Yes', 'User lp', 'Group lp', 'SystemGroup root', '',
  ].join('\n'));
  fs.writeFileSync(path.join(dir, 'cupsd.conf'), [
    `Listen 127.0.0.1:${cupsPort}`, `Listen ${sock}`, 'Browsing No', 'WebInterface No', 'PreserveJobFiles No',
    'LogLevel warn', 'DefaultAuthType None', '<Location />', '  Order allow,deny', '  Allow all', '</Location>', '',
  ].join('\n'));

  const env = { ...process.env, CUPS_SERVER: sock, QV_RECEIVED_DIR: received, QV_CUPS_DEFAULT: defaultQueue };
  delete env.PRINTER;
  delete env.LPDEST;
  const cupsd = spawn('cupsd', ['-f', '-c', path.join(dir, 'cupsd.conf'), '-s', path.join(dir, 'cups-files.conf')], {
    stdio: 'ignore',
  });
  const exited = new Promise((r) => cupsd.once('exit', r));

  const stop = async () => {
    if (cupsd.exitCode === null && cupsd.signalCode === null) {
      cupsd.kill('SIGTERM');
      await Promise.race([exited, sleep(5000)]);
    }
    await new Promise((r) => listener.close(r));
    fs.rmSync(dir, { recursive: true, force: true });
  };
  const run = (program, args) => execFileSync(program, args, { env, stdio: ['ignore', 'ignore', 'pipe'] });

  try {
    let up = false;
    for (let i = 0; i < 100 && !up; i++) {
      // lpstat -r exits 0 either way: only its text says whether the scheduler answers.
      const state = execFileSync('lpstat', ['-r'], { env: { ...env, LC_ALL: 'C' }, encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });
      up = /scheduler is running/.test(state) && !/not running/.test(state);
      if (!up) await sleep(100);
    }
    if (!up) throw new Error('cupsd no arrancó');
    if (queues) {
      const uri = `socket://127.0.0.1:${printerPort}`;
      run('lpadmin', ['-p', 'escpos', '-E', '-v', uri, '-m', 'raw']);
      run('lpadmin', ['-p', 'stopped', '-E', '-v', uri, '-m', 'raw']);
      run('cupsdisable', ['stopped']);
    }
    if (defaultQueue) run('lpadmin', ['-d', defaultQueue]);
  } catch (e) {
    await stop();
    throw new Error(`No se pudo preparar el cupsd privado: ${e.message}`);
  }

  const waitForJob = async (n, timeoutMs = 30000) => {
    const file = path.join(received, `${String(n).padStart(4, '0')}.bin`);
    for (const end = Date.now() + timeoutMs; Date.now() < end; await sleep(50)) {
      if (fs.existsSync(file)) return fs.readFileSync(file);
    }
    throw new Error(`el trabajo ${n} no llegó a la impresora`);
  };
  const jobsReceived = () => fs.readdirSync(received).filter((f) => f.endsWith('.bin')).length;

  return { env, received, waitForJob, jobsReceived, stop };
}
