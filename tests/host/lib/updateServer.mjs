// A release server for the updater's tests: HTTPS on loopback with a certificate from a test
// certificate authority made for this run (trusted only by the updater's test executable),
// routes that each test sets, and minisign signatures made with the committed test keys.
//
//   const server = await startUpdateServer({ port, tlsDir })   // writes tlsDir/ca.pem
//   server.routes = { '/update.json': (req, res) => ..., ... }  // anything else: 404
//   server.url('/path')                                         // https://127.0.0.1:<port>/path
//   await server.close()
//   sign(file, { pair: 'test' | 'other', legacy: false })       // the signature's text
import { execFileSync } from 'node:child_process';
import { mkdirSync, readFileSync } from 'node:fs';
import { createServer } from 'node:https';
import { join, resolve } from 'node:path';

const KEYS = resolve(import.meta.dirname, '../../updater/keys');

function makeCertificates(dir) {
  mkdirSync(dir, { recursive: true });
  const run = (args) => execFileSync('openssl', args, { cwd: dir, stdio: 'pipe' });
  const ec = ['-newkey', 'ec', '-pkeyopt', 'ec_paramgen_curve:P-256', '-nodes'];
  run(['req', '-x509', ...ec, '-keyout', 'ca.key', '-out', 'ca.pem', '-days', '2', '-subj', '/CN=QUINTAVELLORO test CA',
    '-addext', 'basicConstraints=critical,CA:TRUE', '-addext', 'keyUsage=critical,keyCertSign,cRLSign']);
  run(['req', ...ec, '-keyout', 'server.key', '-out', 'server.csr', '-subj', '/CN=127.0.0.1']);
  execFileSync('sh', ['-c', 'printf "subjectAltName=IP:127.0.0.1,DNS:localhost\\nbasicConstraints=CA:FALSE\\n'
    + 'extendedKeyUsage=serverAuth\\n" > server.ext'], { cwd: dir });
  run(['x509', '-req', '-in', 'server.csr', '-CA', 'ca.pem', '-CAkey', 'ca.key', '-CAcreateserial', '-out', 'server.pem',
    '-days', '2', '-extfile', 'server.ext']);
  return { key: readFileSync(join(dir, 'server.key')), cert: readFileSync(join(dir, 'server.pem')) };
}

export async function startUpdateServer({ port, tlsDir }) {
  const credentials = makeCertificates(tlsDir);
  const server = {
    routes: {},
    url: (path) => `https://127.0.0.1:${port}${path}`,
  };
  const https = createServer(credentials, (req, res) => {
    const path = new URL(req.url, 'https://x').pathname;
    const route = server.routes[path];
    if (!route) {
      res.writeHead(404).end('no existe');
      return;
    }
    route(req, res);
  });
  await new Promise((done, fail) => {
    https.once('error', fail);
    https.listen(port, '127.0.0.1', done);
  });
  server.close = () => new Promise((done) => {
    https.closeAllConnections();
    https.close(() => done());
  });
  return server;
}

export function sign(file, { pair = 'test', legacy = false, comment = 'timestamp:1 file:quintavelloro' } = {}) {
  const signature = `${file}.${pair}${legacy ? '.legacy' : ''}.minisig`;
  execFileSync('minisign', ['-S', '-q', ...(legacy ? ['-l'] : []), '-s', join(KEYS, `${pair}.key`), '-t', comment,
    '-x', signature, '-m', file], { stdio: ['ignore', 'pipe', 'pipe'] });
  return readFileSync(signature, 'utf8');
}

// Route helpers.
export const json = (value) => (req, res) => {
  const body = typeof value === 'string' ? value : JSON.stringify(value);
  res.writeHead(200, { 'content-type': 'application/json' }).end(body);
};
export const bytes = (data) => (req, res) => {
  res.writeHead(200, { 'content-type': 'application/octet-stream', 'content-length': data.length }).end(data);
};
export const redirect = (location) => (req, res) => {
  res.writeHead(302, { location }).end();
};
