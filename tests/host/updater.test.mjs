// The self-updater in the real host: check and install through the page's event channel,
// against a local HTTPS release server, with packages signed by minisign.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';
import { bytes, json, redirect, sign, startUpdateServer } from './lib/updateServer.mjs';

const exe = process.env.QV_UPDATER_HOST_EXE;
const port = Number(process.env.QV_UPDATER_TEST_PORT);
const tlsDir = process.env.QV_UPDATER_TLS_DIR;
if (!exe || !port || !tlsDir) throw new Error('QV_UPDATER_HOST_EXE, QV_UPDATER_TEST_PORT and QV_UPDATER_TLS_DIR must be set');

const work = mkdtempSync(join(tmpdir(), 'qv-updater-'));
const installDir = join(work, 'install');
const downloads = join(work, 'tmp');
const record = join(work, 'stand-in-ran.txt');
mkdirSync(installDir);
mkdirSync(downloads);
const installed = join(installDir, 'quintavelloro');
copyFileSync(exe, installed);
const sha256 = (file) => createHash('sha256').update(readFileSync(file)).digest('hex');
const installedHash = sha256(installed);

// The new version: a stand-in that records how it was started.
const standIn = join(work, 'quintavelloro-1.0.4');
writeFileSync(standIn, '#!/bin/sh\nprintf "%s\\n" "$0" "$#" "$@" > "$QV_STAND_IN_RECORD"\n');
const standInBytes = readFileSync(standIn);
const goodSignature = sign(standIn);
const otherFile = join(work, 'otro-paquete');
writeFileSync(otherFile, 'otro paquete');

const manifest = (fields = {}, entry = {}) => ({
  version: '1.0.4', notes: 'Arreglos de impresión', pub_date: '2026-12-01T10:00:00Z',
  platforms: {
    'windows-x86_64': { url: server.url('/setup.exe'), signature: goodSignature },
    'linux-x86_64': { url: server.url('/quintavelloro-1.0.4'), signature: goodSignature, ...entry },
  },
  ...fields,
});

const server = await startUpdateServer({ port, tlsDir });
const host = await startHost({ exe: installed, env: { QV_STAND_IN_RECORD: record, TMPDIR: downloads } });

// Evaluates in the page; `ended` when the host has ended (after a hand-over) instead.
const ended = Symbol('ended');
async function evaluateUnlessEnded(expression) {
  try {
    return await host.evaluate(expression);
  } catch (error) {
    const gone = await Promise.race([host.exited.then(() => true), new Promise((done) => setTimeout(done, 10000, false))]);
    if (gone) return ended;
    throw error;
  }
}

// Emits one updater event and collects the events that answer it, up to the last one (or
// up to the host's end: what the page heard until then).
async function run(event, isLast) {
  const started = await evaluateUnlessEnded(`(() => {
    const channel = window.__QUINTAVELLORO_EVENTS__;
    window.__updaterLog = [];
    window.__updaterOff?.forEach((off) => off());
    window.__updaterOff = ['update-available', 'update-status']
      .map((name) => channel.listen(name, (message) => window.__updaterLog.push(message)));
    channel.emit(${JSON.stringify(event)}).catch((error) => window.__updaterLog.push({ rejected: error }));
    return true;
  })()`);
  let log = [];
  const deadline = Date.now() + 60000;
  while (started !== ended && Date.now() < deadline) {
    const seen = await evaluateUnlessEnded('window.__updaterLog');
    if (seen === ended) return log;
    log = seen;
    if (log.length > 0 && isLast(log[log.length - 1])) return log;
    await new Promise((done) => setTimeout(done, 50));
  }
  if (started === ended) return log;
  throw new Error(`no answer to ${event}; stderr:\n${host.stderr()}`);
}
const checkEnds = () => true;
const installEnds = (message) => ['ERROR', 'DOWNLOADED'].includes(message.payload.status);
const status = (value) => ({ event: 'update-status', payload: { status: value } });

async function stillAnswers() {
  equal((await host.invoke('get_printers')).ok, true, 'the host still answers commands');
}

function nothingRan(name) {
  check(!existsSync(record), `${name}: nothing was started`);
  equal(sha256(installed), installedHash, `${name}: the installed executable is unchanged`);
  equal(readdirSync(installDir), ['quintavelloro'], `${name}: nothing left beside the executable`);
  equal(readdirSync(downloads), [], `${name}: the download was deleted`);
}

try {
  await host.waitForPage();
  await runTests({
    'check offers a newer release and nothing for 1.0.3': async () => {
      server.routes = { '/update.json': json(manifest()) };
      const [offer, ...rest] = await run('update-check', checkEnds);
      equal(rest, [], 'one answer');
      equal(offer.event, 'update-available', 'offered');
      equal([offer.payload.version, offer.payload.date, offer.payload.body],
        ['1.0.4', '2026-12-01T10:00:00Z', 'Arreglos de impresión'], 'the release as the manifest gives it');
      server.routes = { '/update.json': json(manifest({ version: '1.0.3' })) };
      equal(await run('update-check', checkEnds), [status('UPTODATE')], '1.0.3');
    },

    'an unknown event, or one without the channel token, is refused': async () => {
      const answer = await host.evaluate(`window.__QUINTAVELLORO_EVENTS__.emit('update-Check').then(() => 'resolved', (e) => e)`);
      equal(answer, 'event update-Check not found', 'unknown event');
      server.routes = {};
      const forged = await host.evaluate(`window.webkit.messageHandlers.quintavelloro.postMessage({ token: 'guess', event: 'update-check' })
        .then(() => 'resolved', (e) => String(e && e.message !== undefined ? e.message : e))`);
      check(forged.startsWith('Llamada rechazada'), `forged token: ${forged}`);
    },

    'bad manifests are refused with a clear text and the host keeps answering': async () => {
      const huge = (req, res) => {
        res.writeHead(200, { 'content-type': 'application/json' });
        const chunk = Buffer.alloc(1024 * 1024, 0x20);
        let sent = 0;
        const more = () => {
          while (sent < 100 && res.write(chunk)) sent += 1;
          if (sent >= 100) res.end(); else res.once('drain', () => { sent += 1; more(); });
        };
        res.on('error', () => {});
        more();
      };
      const cases = [
        ['not JSON', { '/update.json': json('<html>no</html>') }, 'no es JSON válido'],
        ['100 MB', { '/update.json': huge }, 'supera el tamaño máximo de 1 MB'],
        ['a version that is not semantic', { '/update.json': json(manifest({ version: '1.0.4.1' })) },
          '«1.0.4.1» no es una versión semántica'],
        ['no platform entry', { '/update.json': json(manifest({ platforms: { 'windows-x86_64': {
          url: server.url('/setup.exe'), signature: goodSignature } } })) }, 'no tiene paquete para la plataforma linux-x86_64'],
        ['a package address on plain HTTP', { '/update.json': json(manifest({}, { url: `http://127.0.0.1:${port}/p` })) },
          'no es HTTPS: http://127.0.0.1'],
        ['a redirect to plain HTTP', { '/update.json': redirect(`http://127.0.0.1:${port}/update.json`) },
          'redirigió a una dirección que no es HTTPS'],
        ['a redirect loop', { '/update.json': redirect('/a'), '/a': redirect('/b'), '/b': redirect('/a') },
          'demasiadas redirecciones'],
        ['no answer', {}, 'el servidor respondió con el estado HTTP 404'],
      ];
      for (const [name, routes, text] of cases) {
        server.routes = routes;
        const log = await run('update-check', checkEnds);
        equal(log.length, 1, `${name}: one answer`);
        equal(log[0].payload.status, 'ERROR', `${name}: status`);
        check(log[0].payload.error.includes(text), `${name}: ${log[0].payload.error}`);
        await stillAnswers();
      }
    },

    'bad packages are refused and deleted, nothing runs, the host keeps answering': async () => {
      const changed = Buffer.from(standInBytes);
      changed[12] ^= 0x01;
      const stall = (req, res) => {
        res.writeHead(200, { 'content-length': standInBytes.length * 10 });
        res.write(standInBytes.subarray(0, 20));
        res.on('error', () => {});
      };
      const cases = [
        ['truncated', bytes(standInBytes.subarray(0, 30)), {}, 'no corresponde al paquete'],
        ['one byte changed', bytes(changed), {}, 'no corresponde al paquete'],
        ['signed with another key', bytes(standInBytes), { signature: sign(standIn, { pair: 'other' }) }, 'firmado con otra clave'],
        ['legacy signature of another package', bytes(standInBytes), { signature: sign(otherFile, { legacy: true }) },
          'no corresponde al paquete'],
        ['an empty signature', bytes(standInBytes), { signature: '' }, 'firma vacía'],
        ['a signature of 10 MB', bytes(standInBytes), { signature: 'A'.repeat(10 * 1024 * 1024) }, 'supera el tamaño máximo'],
        ['a server that stalls mid-download', stall, {}, 'dejó de responder'],
      ];
      for (const [name, packageRoute, entry, text] of cases) {
        server.routes = { '/update.json': json(manifest({}, entry)), '/quintavelloro-1.0.4': packageRoute };
        const log = await run('update-install', installEnds);
        equal(log[0], status('PENDING'), `${name}: pending first`);
        const last = log[log.length - 1];
        equal(last.payload.status, 'ERROR', `${name}: refused`);
        check(last.payload.error.includes(text), `${name}: ${last.payload.error}`);
        check(!log.some((m) => m.payload.status === 'DOWNLOADED'), `${name}: never downloaded`);
        nothingRan(name);
        await stillAnswers();
      }
    },

    'the updates tab reports a failed check as an error with the host\'s reason': async () => {
      server.routes = {};
      await openAsAdministrator(host, {});
      await host.evaluate(`document.querySelector('[data-testid=header-settings-btn]').click(), true`);
      await until(host, `!!document.querySelector('[data-testid=updates-tab-btn]')`, 'the settings dialog');
      await host.evaluate(`document.querySelector('[data-testid=updates-tab-btn]').click(), true`);
      await until(host, `!!document.querySelector('[data-testid=check-updates-btn]')`, 'the updates tab');
      await host.evaluate(`document.querySelector('[data-testid=check-updates-btn]').click(), true`);
      await until(host, `!!document.querySelector('[data-testid=update-status-box]')`, 'the answer', 30000);
      const box = await host.evaluate(`(() => {
        const box = document.querySelector('[data-testid=update-status-box]');
        return [box.dataset.state, box.textContent];
      })()`);
      equal(box[0], 'ERROR', 'the state');
      check(box[1].startsWith('No se pudo comprobar si hay actualizaciones: ') && box[1].includes('el servidor respondió con el estado HTTP 404'),
        `the text: ${box[1]}`);
    },

    'a correctly signed package replaces the executable, starts and the host ends': async () => {
      server.routes = { '/update.json': json(manifest()), '/quintavelloro-1.0.4': bytes(standInBytes) };
      const log = await run('update-install', installEnds);
      equal(await host.exited, 0, 'the host ended by itself');
      // The host may end before the page has heard the last status; it never hears an error.
      equal(log, [status('PENDING'), status('DOWNLOADED')].slice(0, log.length), 'events');
      const deadline = Date.now() + 10000;
      while (!existsSync(record) && Date.now() < deadline) await new Promise((done) => setTimeout(done, 50));
      equal(readFileSync(record, 'utf8'), `${installed}\n0\n`, 'the new version ran from the installed path, no arguments');
      check(readFileSync(installed).equals(standInBytes), 'the installed executable is the new version');
      equal(readdirSync(installDir), ['quintavelloro'], 'nothing left beside the executable');
      equal(readdirSync(downloads), [], 'the download was removed');
    },
  });
} finally {
  await host.stop();
  await server.close();
  rmSync(work, { recursive: true, force: true });
}
