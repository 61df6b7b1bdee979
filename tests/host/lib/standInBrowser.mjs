// A stand-in for the user's web browser: a home folder whose default handler for web links
// records each address it is asked to open, one a line.
//
//   const browser = makeStandInBrowser();   // browser.home: pass to startHost/withHost as `home`
//   browser.opened()                        // the addresses asked for so far
//   browser.remove()                        // removes the home folder
import { chmodSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export function makeStandInBrowser() {
  const home = mkdtempSync(join(tmpdir(), 'qv-browser-'));
  const log = join(home, 'opened.txt');
  const script = join(home, 'browser.sh');
  writeFileSync(script, `#!/bin/sh\nprintf '%s\\n' "$1" >> '${log}'\n`);
  chmodSync(script, 0o755);
  mkdirSync(join(home, 'data', 'applications'), { recursive: true });
  mkdirSync(join(home, 'config'), { recursive: true });
  writeFileSync(join(home, 'data', 'applications', 'qv-browser.desktop'), '[Desktop Entry]\nType=Application\n'
    + `Name=Navegador\nExec=${script} %u\nMimeType=x-scheme-handler/http;x-scheme-handler/https;text/plain;\n`);
  writeFileSync(join(home, 'config', 'mimeapps.list'), '[Default Applications]\n'
    + 'x-scheme-handler/http=qv-browser.desktop\nx-scheme-handler/https=qv-browser.desktop\ntext/plain=qv-browser.desktop\n');
  return {
    home,
    opened: () => (existsSync(log) ? readFileSync(log, 'utf8').split('\n').filter(Boolean) : []),
    remove: () => rmSync(home, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 }),
  };
}
