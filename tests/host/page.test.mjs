// The real host serves the interface from its embedded assets under its policy; the page
// reaches the local service and keeps earlier files when it downloads.
import { createHash } from 'node:crypto';
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { join, relative, sep } from 'node:path';
import { check, equal, runTests, startHost } from './lib/hostHarness.mjs';

const DIST = join(process.cwd(), 'dist');

function distFiles(folder = DIST) {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? distFiles(path) : ['/' + relative(DIST, path).split(sep).join('/')];
  });
}

const host = await startHost();
try {
  await host.waitForPage();
  await runTests({
    'the page loads from the embedded assets and renders its root': async () => {
      equal(await host.evaluate('location.origin'), 'quintavelloro://app', 'origin');
      equal(await host.evaluate('document.title'), 'QUINTAVELLORO — Software Profesional de Reparación Móvil', 'title');
      const script = await host.evaluate(`document.querySelector('script[type=module]')?.src ?? ''`);
      check(script.startsWith('quintavelloro://app/assets/'), `main script: ${script}`);
      const deadline = Date.now() + 15000;
      while (!(await host.evaluate(`document.getElementById('root').childElementCount > 0`))) {
        check(Date.now() < deadline, 'the interface never rendered into #root');
        await new Promise((r) => setTimeout(r, 100));
      }
    },

    'every asset is served byte for byte with its type, and only HTML carries the policy': async () => {
      const keys = distFiles().filter((key) => /\.(html|js|css|svg)$/.test(key));
      const served = await host.evaluate(`Promise.all(${JSON.stringify(keys)}.map(async (key) => {
        const response = await fetch(key);
        const digest = await crypto.subtle.digest('SHA-256', await response.arrayBuffer());
        return { key, status: response.status, type: response.headers.get('content-type'),
                 policy: response.headers.get('content-security-policy'),
                 sha: btoa(String.fromCharCode(...new Uint8Array(digest))) };
      }))`);
      const types = { html: 'text/html', js: 'text/javascript', css: 'text/css', svg: 'image/svg+xml' };
      for (const answer of served) {
        const expected = createHash('sha256').update(readFileSync(join(DIST, answer.key))).digest('base64');
        equal(answer.sha, expected, `bytes of ${answer.key}`);
        equal(answer.type, types[answer.key.split('.').pop()], `type of ${answer.key}`);
        const html = answer.key.endsWith('.html');
        check(html === (answer.policy !== null), `policy header on ${answer.key}: ${answer.policy}`);
        if (html) check(answer.policy.includes(" script-src 'self' 'sha256-"), `policy: ${answer.policy}`);
      }
      // The page's script-src: 'self', the digest of every script file (the page's main script
      // first), then the digest of the page's one script element, whose text is empty.
      const digest = (bytes) => `'sha256-${createHash('sha256').update(bytes).digest('base64')}'`;
      const main = readFileSync(join(DIST, 'index.html'), 'utf8').match(/<script type="module"[^>]* src="([^"]+)"/)[1];
      const others = keys.filter((key) => key.endsWith('.js') && key !== main).sort();
      const scriptSrc = ["'self'", ...[main, ...others].map((key) => digest(readFileSync(join(DIST, key)))), digest('')];
      const page = served.find((answer) => answer.key === '/index.html');
      check(page.policy.endsWith(` script-src ${scriptSrc.join(' ')}`), `policy: ${page.policy}\nwanted script-src ${scriptSrc.join(' ')}`);
      const fallback = await host.evaluate(`fetch('/no/such/page').then(async (r) => ({ type: r.headers.get('content-type'), text: await r.text() }))`);
      equal(fallback, { type: 'text/html', text: readFileSync(join(DIST, 'index.html'), 'utf8') }, 'unknown path gives the page');
    },

    'the page may call the local service on http://localhost:3000': async () => {
      const origins = [];
      const server = createServer((req, res) => {
        origins.push(`${req.method} ${req.headers.origin}`);
        res.writeHead(200, { 'content-type': 'application/json', 'access-control-allow-origin': '*',
          'access-control-allow-headers': 'content-type', 'access-control-allow-methods': 'POST' });
        res.end(req.method === 'OPTIONS' ? '' : '{"server_updates":[]}');
      });
      const listening = await new Promise((resolve) => {
        server.once('error', () => resolve(false));
        server.listen(3000, '127.0.0.1', () => resolve(true));
      });
      if (!listening) {
        console.log('# skipped: port 3000 is in use');
        return;
      }
      try {
        const answer = await host.evaluate(`fetch('http://localhost:3000/api/sync/push-pull', { method: 'POST',
          headers: { 'Content-Type': 'application/json' }, body: '{}' }).then((r) => r.json(), (e) => String(e))`);
        equal(answer, { server_updates: [] }, 'the service\'s answer');
        check(origins.includes('POST quintavelloro://app'), `requests seen: ${origins}`);
      } finally {
        server.close();
      }
    },

    'a download keeps an earlier file of the same name': async () => {
      // The throw-away home has no download folder of its own: files land in it.
      const name = 'quintavelloro_backup_2026-12-17.json';
      const saved = [join(host.home, name), join(host.home, 'quintavelloro_backup_2026-12-17 (1).json')];
      for (const [index, content] of ['{"first":true}', '{"second":true}'].entries()) {
        await host.evaluate(`(() => {
          const link = document.createElement('a');
          link.href = URL.createObjectURL(new Blob([${JSON.stringify(content)}], { type: 'text/json' }));
          link.download = ${JSON.stringify(name)};
          document.body.append(link);
          link.click();
          link.remove();
          return true;
        })()`);
        const deadline = Date.now() + 10000;
        while (!(existsSync(saved[index]) && readFileSync(saved[index], 'utf8') === content)) {
          check(Date.now() < deadline, `download ${index + 1} never arrived; home holds ${readdirSync(host.home)}`);
          await new Promise((r) => setTimeout(r, 100));
        }
      }
      equal(readFileSync(saved[0], 'utf8'), '{"first":true}', 'the earlier file');
    },

    'an outside script and an injected inline script do not run': async () => {
      let requests = 0;
      const server = createServer((req, res) => {
        requests += 1;
        res.writeHead(200, { 'content-type': 'text/javascript' });
        res.end('window.__outsideRan = true;');
      });
      await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
      const url = `http://127.0.0.1:${server.address().port}/outside.js`;
      try {
        const outcome = await host.evaluate(`new Promise((resolve) => {
          const violations = [];
          document.addEventListener('securitypolicyviolation', (e) => violations.push(e.blockedURI || e.violatedDirective));
          const inline = document.createElement('script');
          inline.textContent = 'window.__inlineRan = true;';
          document.head.append(inline);
          const outside = document.createElement('script');
          outside.src = ${JSON.stringify(url)};
          outside.onload = () => resolve({ loaded: true, violations, outside: !!window.__outsideRan });
          outside.onerror = () => setTimeout(() => resolve({ loaded: false, violations, outside: !!window.__outsideRan,
                                                            inline: !!window.__inlineRan }), 200);
          document.head.append(outside);
        })`);
        equal(outcome.loaded, false, 'outside script loaded');
        equal(outcome.outside, false, 'outside script ran');
        equal(outcome.inline, false, 'inline script ran');
        check(outcome.violations.length >= 1, `no policy violation reported: ${JSON.stringify(outcome)}`);
        equal(requests, 0, 'requests that reached the outside server');
      } finally {
        server.close();
      }
    },
  });
} finally {
  await host.stop();
}
