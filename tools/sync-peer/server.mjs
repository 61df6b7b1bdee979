#!/usr/bin/env node
// Stand-in for the workshop's local service, for tests and development only (not shipped).
// Answers POST /api/sync/push-pull on 127.0.0.1, keeps what it receives in memory and returns
// its records with a server_timestamp. It can be told to misbehave, through the programmatic
// API (setMode) or the control endpoint POST /__peer/mode {"mode": "...", "delayMs": n}.
//
//   node tools/sync-peer/server.mjs [port]        (or SYNC_PEER_PORT; default 3000)
//
// Modes: "ok", "http500", "not-json", "json-null", "reset" (headers, half a body, then the
// connection is destroyed), "slow" (answers normally after delayMs, default 2000 ms), "stall"
// (headers and half the reply, then silence for as long as the client waits), "trickle" (the
// reply one byte every delayMs).
import http from 'node:http';
import { pathToFileURL } from 'node:url';

const MODES = new Set(['ok', 'http500', 'not-json', 'json-null', 'reset', 'slow', 'stall', 'trickle']);
const ALLOWED_ORIGIN = /^(quintavelloro:\/\/app|http:\/\/(127\.0\.0\.1|localhost)(:\d+)?)$/;

function corsHeaders(origin) {
  if (!origin || !ALLOWED_ORIGIN.test(origin)) return {};
  return {
    'Access-Control-Allow-Origin': origin,
    'Access-Control-Allow-Methods': 'POST, GET, OPTIONS',
    'Access-Control-Allow-Headers': 'Content-Type',
    'Access-Control-Max-Age': '600',
    Vary: 'Origin',
  };
}

function readBody(req) {
  return new Promise((resolve, reject) => {
    const chunks = [];
    req.on('data', (chunk) => chunks.push(chunk));
    req.on('end', () => resolve(Buffer.concat(chunks).toString('utf8')));
    req.on('error', reject);
  });
}

/**
 * Starts a peer. Returns { url, apiBase, port, close(), setMode(mode, {delayMs}), received,
 * records, setReply(fn|null), reset() }.
 * - received: every parsed request body, in arrival order.
 * - records: { work_orders, customers, inventory } Maps by id, filled from received CREATE/UPDATE
 *   mutations (DELETE removes), returned whole in each reply.
 * - setReply(fn): fn(request) returns the JSON value to send instead of the default reply.
 */
export async function startSyncPeer({ port = 3000, host = '127.0.0.1' } = {}) {
  let mode = 'ok';
  let delayMs = 2000;
  let customReply = null;
  const received = [];
  const records = { work_orders: new Map(), customers: new Map(), inventory: new Map() };
  let settings = null;
  const sockets = new Set();

  function applyMutations(body) {
    for (const m of Array.isArray(body?.mutations) ? body.mutations : []) {
      const id = m?.data?.id;
      if (m?.entity === 'settings' && m.data) settings = { ...m.data };
      const table = records[m?.entity];
      if (!table || typeof id !== 'string') continue;
      if (m.action === 'DELETE') table.delete(id);
      else table.set(id, m.data);
    }
  }

  function defaultReply() {
    const updates = {
      work_orders: [...records.work_orders.values()],
      customers: [...records.customers.values()],
      inventory: [...records.inventory.values()],
    };
    if (settings) updates.workshop_settings = settings;
    return { server_updates: updates, server_timestamp: new Date().toISOString() };
  }

  function send(res, status, headers, text) {
    res.writeHead(status, { ...headers, 'Content-Length': Buffer.byteLength(text) });
    res.end(text);
  }

  async function handleSync(req, res, cors) {
    const text = await readBody(req);
    let body;
    try {
      body = JSON.parse(text);
    } catch {
      send(res, 400, { ...cors, 'Content-Type': 'application/json' }, '{"error":"invalid json"}');
      return;
    }
    received.push(body);
    if (mode === 'http500') {
      send(res, 500, { ...cors, 'Content-Type': 'text/plain' }, 'Internal Server Error');
      return;
    }
    if (mode === 'not-json') {
      send(res, 200, { ...cors, 'Content-Type': 'text/html' }, '<html>no es json</html>');
      return;
    }
    if (mode === 'json-null') {
      send(res, 200, { ...cors, 'Content-Type': 'application/json' }, 'null');
      return;
    }
    if (mode === 'reset') {
      res.writeHead(200, { ...cors, 'Content-Type': 'application/json', 'Content-Length': 1000 });
      res.write('{"server_updates": {"work_orders": [');
      setTimeout(() => res.socket?.destroy(), 20);
      return;
    }
    if (mode === 'slow') {
      // The wait ends early when the client gives up.
      await new Promise((resolve) => {
        const timer = setTimeout(resolve, delayMs);
        res.once('close', () => {
          clearTimeout(timer);
          resolve();
        });
      });
      if (res.destroyed) return;
    }
    applyMutations(body);
    const reply = customReply ? customReply(body) : defaultReply();
    const replyText = JSON.stringify(reply);
    const headers = { ...cors, 'Content-Type': 'application/json' };
    if (mode === 'stall') {
      res.writeHead(200, { ...headers, 'Content-Length': Buffer.byteLength(replyText) });
      res.write(replyText.slice(0, Math.floor(replyText.length / 2)));
      return;
    }
    if (mode === 'trickle') {
      trickle(res, headers, Buffer.from(replyText), delayMs);
      return;
    }
    send(res, 200, headers, replyText);
  }

  function trickle(res, headers, bytes, everyMs) {
    res.writeHead(200, { ...headers, 'Content-Length': bytes.length });
    let at = 0;
    const timer = setInterval(() => {
      if (res.destroyed) return clearInterval(timer);
      res.write(bytes.subarray(at, at + 1));
      at += 1;
      if (at >= bytes.length) {
        clearInterval(timer);
        res.end();
      }
    }, everyMs);
    res.once('close', () => clearInterval(timer));
  }

  async function handleControl(req, res, cors) {
    try {
      const body = JSON.parse((await readBody(req)) || '{}');
      setMode(body.mode, { delayMs: body.delayMs });
      send(res, 200, { ...cors, 'Content-Type': 'application/json' }, JSON.stringify({ mode }));
    } catch (error) {
      send(res, 400, { ...cors, 'Content-Type': 'application/json' }, JSON.stringify({ error: String(error.message) }));
    }
  }

  const server = http.createServer((req, res) => {
    const cors = corsHeaders(req.headers.origin);
    const path = (req.url ?? '').split('?')[0];
    if (req.method === 'OPTIONS') {
      res.writeHead(204, cors);
      res.end();
      return;
    }
    const route =
      req.method === 'POST' && path === '/api/sync/push-pull'
        ? handleSync
        : req.method === 'POST' && path === '/__peer/mode'
          ? handleControl
          : null;
    if (!route) {
      send(res, 404, { ...cors, 'Content-Type': 'text/plain' }, 'Not Found');
      return;
    }
    route(req, res, cors).catch(() => res.destroy());
  });
  server.on('connection', (socket) => {
    sockets.add(socket);
    socket.on('close', () => sockets.delete(socket));
  });

  await new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, resolve);
  });
  const actualPort = server.address().port;
  const url = `http://${host}:${actualPort}`;

  function setMode(next, options = {}) {
    if (!MODES.has(next)) throw new Error(`unknown mode: ${next}`);
    mode = next;
    if (typeof options.delayMs === 'number') delayMs = options.delayMs;
  }

  return {
    url,
    apiBase: `${url}/api`,
    port: actualPort,
    received,
    records,
    setMode,
    setReply(fn) {
      customReply = fn;
    },
    reset() {
      mode = 'ok';
      delayMs = 2000;
      customReply = null;
      received.length = 0;
      for (const table of Object.values(records)) table.clear();
      settings = null;
    },
    close() {
      for (const socket of sockets) socket.destroy();
      return new Promise((resolve) => server.close(() => resolve()));
    },
  };
}

const USAGE = `Stand-in for the workshop's local service (loopback only, for tests and development).

  node tools/sync-peer/server.mjs [port]     port: argument, SYNC_PEER_PORT, or 3000

Answers POST /api/sync/push-pull on 127.0.0.1. Misbehaviour on request:
  POST /__peer/mode {"mode": "ok|http500|not-json|json-null|reset|slow|stall|trickle", "delayMs": 2000}`;

if (import.meta.url === pathToFileURL(process.argv[1] ?? '').href) {
  if (process.argv[2] === '--help' || process.argv[2] === '-h') {
    console.log(USAGE);
    process.exit(0);
  }
  const port = Number(process.argv[2] ?? process.env.SYNC_PEER_PORT ?? 3000);
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`sync peer: not a port number: ${process.argv[2] ?? process.env.SYNC_PEER_PORT}`);
    process.exit(2);
  }
  const peer = await startSyncPeer({ port });
  console.log(`sync peer listening on ${peer.apiBase}/sync/push-pull`);
  const stop = () => peer.close().then(() => process.exit(0));
  process.on('SIGINT', stop);
  process.on('SIGTERM', stop);
}
