import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { peerFetch } from '../../tests/unitFetch';
import { startSyncPeer, type SyncPeer } from './server.mjs';

let peer: SyncPeer;
beforeAll(async () => {
  peer = await startSyncPeer({ port: 0 });
});
afterAll(() => peer.close());

const push = (body: unknown, origin?: string) =>
  peerFetch(`${peer.apiBase}/sync/push-pull`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', ...(origin ? { Origin: origin } : {}) },
    body: JSON.stringify(body),
  });

describe('sync peer', () => {
  it.each([
    ['quintavelloro://app', true],
    ['http://127.0.0.1:4173', true],
    ['http://localhost:5173', true],
    ['http://evil.example', false],
    ['http://127.0.0.1.evil.example', false],
  ])('answers the preflight from %s with CORS headers: %s', async (origin, allowed) => {
    const response = await peerFetch(`${peer.apiBase}/sync/push-pull`, {
      method: 'OPTIONS',
      headers: { Origin: origin, 'Access-Control-Request-Method': 'POST', 'Access-Control-Request-Headers': 'content-type' },
    });
    expect(response.status).toBe(204);
    expect(response.headers.get('access-control-allow-origin')).toBe(allowed ? origin : null);
    if (allowed) expect(response.headers.get('access-control-allow-headers')).toMatch(/content-type/i);
  });

  it('keeps what it receives and returns the records with a server_timestamp', async () => {
    peer.reset();
    const mutations = [
      { entity: 'work_orders', action: 'CREATE', data: { id: 'wo_1', status: 'RECEIVED' }, client_timestamp: 't' },
      { entity: 'inventory', action: 'CREATE', data: { id: 'part_1' }, client_timestamp: 't' },
      { entity: 'inventory', action: 'DELETE', data: { id: 'part_1' }, client_timestamp: 't' },
    ];
    const response = await push({ client_id: 'client_1', mutations }, 'quintavelloro://app');
    expect(response.headers.get('access-control-allow-origin')).toBe('quintavelloro://app');
    const reply = await response.json();
    expect(reply.server_updates.work_orders).toEqual([{ id: 'wo_1', status: 'RECEIVED' }]);
    expect(reply.server_updates.inventory).toEqual([]);
    expect(typeof reply.server_timestamp).toBe('string');
    expect(peer.received).toEqual([{ client_id: 'client_1', mutations }]);
  });

  it('fails on request through the control endpoint', async () => {
    const setMode = (mode: string) =>
      peerFetch(`${peer.url}/__peer/mode`, { method: 'POST', body: JSON.stringify({ mode }) });
    expect((await setMode('http500')).status).toBe(200);
    expect((await push({ mutations: [] })).status).toBe(500);
    await setMode('json-null');
    expect(await (await push({ mutations: [] })).json()).toBeNull();
    await setMode('reset');
    await expect(push({ mutations: [] }).then((response) => response.json())).rejects.toThrow();
    expect((await setMode('bogus')).status).toBe(400);
    await setMode('ok');
    expect((await push({ mutations: [] })).status).toBe(200);
  });
});

describe('sync peer that hangs', () => {
  it('trickles the whole reply a byte at a time, or stalls after half of it', async () => {
    peer.reset();
    peer.setMode('trickle', { delayMs: 1 });
    expect(await (await push({ mutations: [] })).json()).toMatchObject({ server_updates: { work_orders: [] } });

    peer.setMode('stall');
    const abort = new AbortController();
    const response = await peerFetch(`${peer.apiBase}/sync/push-pull`, { method: 'POST', body: '{"mutations":[]}', signal: abort.signal });
    const first = await response.body!.getReader().read();
    expect(new TextDecoder().decode(first.value)).toMatch(/^\{"server_updates":/);
    expect(Number(response.headers.get('content-length'))).toBeGreaterThan(first.value!.length);
    abort.abort();
  });
});
