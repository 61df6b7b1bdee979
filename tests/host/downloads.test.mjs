// A file the page downloads (a backup, an import template) goes to the user's download folder,
// and the real host then says so in a small dialog with the file's folder and "Abrir carpeta",
// which opens that folder with the desktop's default program; a failed download says so too.
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';
import { pressIn, shownDialogs, waitForDialog, waitForNoDialog } from './lib/hostWindows.mjs';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const FILE_NAME = 'respaldo-prueba.json';

// A home whose download folder is "Descargas" and whose folders open with a stand-in file
// manager that writes down what it was asked to open.
function prepareHome() {
  const home = mkdtempSync(join(tmpdir(), 'qv-downloads-'));
  mkdirSync(join(home, 'config'), { recursive: true });
  mkdirSync(join(home, 'data', 'applications'), { recursive: true });
  writeFileSync(join(home, 'config', 'user-dirs.dirs'), 'XDG_DOWNLOAD_DIR="$HOME/Descargas"\n');
  const opener = join(home, 'abrir-carpeta.sh');
  writeFileSync(opener, `#!/bin/sh\nprintf '%s' "$1" > '${join(home, 'abierta.txt')}'\n`);
  chmodSync(opener, 0o755);
  writeFileSync(join(home, 'data', 'applications', 'qv-carpetas.desktop'),
    `[Desktop Entry]\nType=Application\nName=Carpetas\nExec=${opener} %u\nMimeType=inode/directory;\n`);
  writeFileSync(join(home, 'config', 'mimeapps.list'), '[Default Applications]\ninode/directory=qv-carpetas.desktop\n');
  return home;
}

async function waitForFile(path, what, timeoutMs = 10000) {
  for (const deadline = Date.now() + timeoutMs; !existsSync(path); await sleep(100)) {
    check(Date.now() < deadline, `timed out waiting for ${what}`);
  }
}

const download = `(() => {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(new Blob(['{"respaldo":true}'], { type: 'application/json' }));
  link.download = '${FILE_NAME}';
  document.body.appendChild(link);
  link.click();
  link.remove();
  return true;
})()`;

await runTests({
  'a finished download names its folder, and "Abrir carpeta" opens it': async () => {
    const home = prepareHome();
    try {
      await withHost({ home }, async (host) => {
        await host.waitForPage();
        await host.evaluate(download);
        const folder = join(home, 'Descargas');
        const notice = await waitForDialog(host.pid, 'Descarga completada');
        equal(readFileSync(join(folder, FILE_NAME), 'utf8'), '{"respaldo":true}', 'the downloaded file');
        check(host.stdout().includes(`Descarga completada: ${join(folder, FILE_NAME)}\n`), `stdout: ${host.stdout()}`);
        pressIn(notice, 'Return');  // "Abrir carpeta" is the dialog's default
        await waitForFile(join(home, 'abierta.txt'), 'the folder opened');
        equal(readFileSync(join(home, 'abierta.txt'), 'utf8'), folder, 'the folder opened');
        await waitForNoDialog(host.pid, 'Descarga completada');
      });
    } finally {
      rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
  },
  'a download that cannot be written says so': async () => {
    const home = prepareHome();
    writeFileSync(join(home, 'Descargas'), 'not a folder');
    try {
      await withHost({ home }, async (host) => {
        await host.waitForPage();
        await host.evaluate(download);
        const notice = await waitForDialog(host.pid, 'Descarga fallida');
        check(host.stdout().includes(`Descarga fallida: ${join(home, 'Descargas', FILE_NAME)}: `), `stdout: ${host.stdout()}`);
        equal(shownDialogs(host.pid, 'Descarga completada'), [], 'no success notice');
        pressIn(notice, 'Return');
        await waitForNoDialog(host.pid, 'Descarga fallida');
      });
    } finally {
      rmSync(home, { recursive: true, force: true, maxRetries: 20, retryDelay: 100 });
    }
  },
});
