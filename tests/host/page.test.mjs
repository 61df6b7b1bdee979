// The real host serves the interface from its embedded assets under its policy.
import { createHash } from 'node:crypto';
import { readdirSync, readFileSync, statSync } from 'node:fs';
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
      const fallback = await host.evaluate(`fetch('/no/such/page').then(async (r) => ({ type: r.headers.get('content-type'), text: await r.text() }))`);
      equal(fallback, { type: 'text/html', text: readFileSync(join(DIST, 'index.html'), 'utf8') }, 'unknown path gives the page');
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
