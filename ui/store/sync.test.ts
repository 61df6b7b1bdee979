import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import http from 'node:http';
import { MSG_FETCH_REFUSED, peerFetch } from '../../tests/unitFetch';
import { startSyncPeer, type SyncPeer } from '../../tools/sync-peer/server.mjs';
import { OfflineDB } from './db';
import { DEFAULT_WORKSHOP_SETTINGS, SAMPLE_WORK_ORDER } from './defaults';
import { saveSynced } from './saveSynced';
import type { Timers } from './exchangeWatchdog';
import { CLIENT_ID_KEY, LAST_SYNC_KEY, MSG_SYNC_OFFLINE, MSG_SYNC_RUNNING, SyncManager, syncManager } from './sync';
import type { SyncStatus, WorkOrder } from './types';

let peer: SyncPeer;
let db: OfflineDB;
let manager: SyncManager;
let events: EventTarget;
let counter = 0;

const order = (id: string, changes: Partial<WorkOrder> = {}): WorkOrder => ({ ...SAMPLE_WORK_ORDER, id, ...changes });

function makeManager(options: { online?: boolean; apiBase?: string; intervalMs?: number | null } = {}) {
  events = new EventTarget();
  manager = new SyncManager({
    db,
    apiBase: options.apiBase ?? peer.apiBase,
    connectivity: events,
    intervalMs: options.intervalMs ?? null,
    initialOnline: options.online ?? false,
    fetchImpl: peerFetch,
  });
  return manager;
}

/** Queues three changes while offline, so nothing is sent yet. */
async function queueThree() {
  await manager.queueMutation('customers', 'CREATE', 'cust_1', { id: 'cust_1', name: 'Ana' });
  await manager.queueMutation('work_orders', 'CREATE', 'wo_1', order('wo_1'));
  await manager.queueMutation('inventory', 'DELETE', 'part_9', { id: 'part_9' });
}

beforeAll(async () => {
  peer = await startSyncPeer({ port: 0 });
});
afterAll(() => peer.close());

beforeEach(() => {
  localStorage.clear();
  peer.reset();
  db = new OfflineDB(`sync-${++counter}`);
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});
afterEach(() => {
  manager?.dispose();
  db.close();
  vi.restoreAllMocks();
});

describe('a successful exchange', () => {
  it('posts the whole queue in order, deletes exactly the sent entries and applies the reply', async () => {
    makeManager();
    await queueThree();
    expect(peer.received).toHaveLength(0);
    peer.setReply(() => ({
      server_updates: { work_orders: [order('wo_srv')], customers: [], inventory: [{ id: 'part_1', name: 'Pantalla' }] },
      server_timestamp: 'T-1',
    }));

    expect(await manager.triggerSync()).toEqual({ success: true });

    const [request] = peer.received;
    expect(Object.keys(request)).toEqual(['client_id', 'mutations']);
    expect(request.client_id).toMatch(/^client_\d{13}$/);
    expect(localStorage.getItem(CLIENT_ID_KEY)).toBe(request.client_id);
    expect(request.mutations.map((m: { entity: string; action: string }) => `${m.entity}:${m.action}`)).toEqual([
      'customers:CREATE',
      'work_orders:CREATE',
      'inventory:DELETE',
    ]);
    expect(Object.keys(request.mutations[0])).toEqual(['entity', 'action', 'data', 'client_timestamp']);
    expect(request.mutations[2].data).toEqual({ id: 'part_9' });
    expect(await db.sync_queue.count()).toBe(0);
    expect((await db.work_orders.get('wo_srv'))?.id).toBe('wo_srv');
    expect(await db.inventory.get('part_1')).toEqual({ id: 'part_1', name: 'Pantalla' });
    expect(manager.lastSyncTime).toBe('T-1');
    expect(localStorage.getItem(LAST_SYNC_KEY)).toBe('T-1');
    expect(manager.isOnline).toBe(true);

    peer.setReply(() => ({}));
    await manager.triggerSync();
    expect(Object.keys(peer.received[1])).toEqual(['client_id', 'last_sync_timestamp', 'mutations']);
    expect(peer.received[1]).toMatchObject({ client_id: request.client_id, last_sync_timestamp: 'T-1', mutations: [] });
  });

  it('replaces matching records whole, adds new ones, deletes none; empty lists change nothing', async () => {
    await db.work_orders.bulkPut([order('wo_a', { color: 'Rojo', ready_at: 'x' }), order('wo_b')]);
    await db.customers.put({ id: 'cust_1', name: 'Ana', phone: '1', document_id: '', created_at: 'c' });
    makeManager();
    peer.setReply(() => ({ server_updates: { work_orders: [order('wo_a', { color: 'Azul' }), order('wo_c')], customers: [] } }));
    const before = Date.now();
    expect(await manager.triggerSync()).toEqual({ success: true });
    const a = await db.work_orders.get('wo_a');
    expect(a?.color).toBe('Azul');
    expect(a && 'ready_at' in a).toBe(false);
    expect((await db.work_orders.toCollection().primaryKeys()).sort()).toEqual(['wo_a', 'wo_b', 'wo_c']);
    expect(await db.customers.count()).toBe(1);
    // No server_timestamp: the client's own time.
    expect(Date.parse(manager.lastSyncTime!)).toBeGreaterThanOrEqual(before - 1);
    expect(manager.lastSyncTime).toHaveLength(24);
  });

  it('takes records whose fields are null or absent as they come', async () => {
    makeManager();
    const records = { customers: [{ id: 'cust_n', name: 'Ana', email: null }], work_orders: [order('wo_n', { ready_at: null as never })] };
    peer.setReply(() => ({ server_updates: records }));
    expect(await manager.triggerSync()).toEqual({ success: true });
    expect(await db.customers.get('cust_n')).toEqual(records.customers[0]);
    expect(await db.work_orders.get('wo_n')).toEqual(records.work_orders[0]);
  });

  it('merges workshop_settings into the row without a queue entry', async () => {
    await db.settings.put({ ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], is_initial_setup_completed: true, name: 'Mi Taller' });
    makeManager();
    peer.setReply(() => ({ server_updates: { workshop_settings: { name: 'Otro', slogan: 'Nuevo lema' } } }));
    await manager.triggerSync();
    expect(await db.settings.get('workshop_default')).toMatchObject({ name: 'Mi Taller', slogan: 'Nuevo lema' });
    expect(await db.sync_queue.count()).toBe(0);
  });

  it('three changes queued offline go out in one request, in order, on the online event', async () => {
    makeManager({ online: false });
    await queueThree();
    expect(peer.received).toHaveLength(0);
    events.dispatchEvent(new Event('online'));
    await vi.waitFor(async () => expect(await db.sync_queue.count()).toBe(0));
    expect(peer.received).toHaveLength(1);
    expect(peer.received[0].mutations.map((m: { data: { id: string } }) => m.data.id)).toEqual(['cust_1', 'wo_1', 'part_9']);
    expect(manager.isOnline).toBe(true);
  });

  it('while online, a queued change starts an exchange by itself; the timer only fires when online and idle', async () => {
    makeManager({ online: true, intervalMs: 40 });
    await manager.queueMutation('customers', 'CREATE', 'cust_1', { id: 'cust_1' });
    await vi.waitFor(async () => expect(await db.sync_queue.count()).toBe(0));
    const sent = peer.received.length;
    await vi.waitFor(() => expect(peer.received.length).toBeGreaterThan(sent));
    // Go offline between exchanges: one still under way would, by succeeding, count as online again.
    await vi.waitFor(() => expect(manager.isSyncing).toBe(false));
    events.dispatchEvent(new Event('offline'));
    expect(manager.isOnline).toBe(false);
    const afterOffline = peer.received.length;
    await new Promise((resolve) => setTimeout(resolve, 150));
    expect(peer.received.length).toBe(afterOffline);
  });
});

describe('failures', () => {
  type FailureCase = {
    name: string;
    arrange: () => void | Promise<void>;
    warning?: string;
    queueAfter: number;
    /** Requests the service received, when it matters. */
    requests?: number;
  };
  const cases: FailureCase[] = [
    {
      name: 'the queue cannot be read',
      arrange: () => void vi.spyOn(db.sync_queue, 'toArray').mockRejectedValueOnce(new Error('lectura fallida')),
      warning: 'lectura fallida',
      queueAfter: 3,
      requests: 0,
    },
    { name: 'HTTP 500', arrange: () => peer.setMode('http500'), warning: 'HTTP error 500', queueAfter: 3 },
    { name: 'a body that is not JSON', arrange: () => peer.setMode('not-json'), queueAfter: 3 },
    { name: 'connection reset mid-reply', arrange: () => peer.setMode('reset'), queueAfter: 3 },
    { name: 'service unreachable', arrange: () => makeManager({ apiBase: 'http://127.0.0.1:9/api' }), queueAfter: 3 },
    {
      name: 'the deletion of the sent entries fails',
      // The deletion is the exchange's first transaction.
      arrange: () => void vi.spyOn(db, 'transaction').mockImplementationOnce(() => Promise.reject(new Error('fallo')) as never),
      queueAfter: 3,
    },
    { name: 'the JSON value null (entries already deleted)', arrange: () => peer.setMode('json-null'), queueAfter: 0 },
    {
      name: 'server_updates lists that are not lists (entries already deleted)',
      arrange: () => peer.setReply(() => ({ server_updates: { customers: [{ id: 'cust_x' }], inventory: { id: 'p' } }, server_timestamp: 'T-9' })),
      queueAfter: 0,
    },
    {
      name: 'server_updates that is not an object (entries already deleted)',
      arrange: () => peer.setReply(() => ({ server_updates: [order('wo_ok')], server_timestamp: 'T-9' })),
      warning: 'server_updates no es un objeto',
      queueAfter: 0,
    },
    {
      name: 'workshop_settings that is not an object (entries already deleted)',
      arrange: () => peer.setReply(() => ({ server_updates: { work_orders: [order('wo_ok')], workshop_settings: 'Taller' } })),
      warning: 'workshop_settings no es un objeto',
      queueAfter: 0,
    },
    {
      name: 'writing the settings row fails (entries already deleted, earlier lists not kept)',
      arrange: () => {
        peer.setReply(() => ({
          server_updates: { work_orders: [order('wo_srv')], customers: [{ id: 'cust_srv', name: 'Ana' }], workshop_settings: { slogan: 'S' } },
          server_timestamp: 'T-9',
        }));
        vi.spyOn(db.settings, 'put').mockRejectedValueOnce(new Error('disco lleno'));
      },
      warning: 'disco lleno',
      queueAfter: 0,
    },
  ];

  it.each(cases)('$name: offline message, lastSyncTime and online state unchanged, nothing merged', async ({ arrange, warning, queueAfter, requests }) => {
    localStorage.setItem(LAST_SYNC_KEY, 'T-0');
    makeManager({ online: false });
    await arrange();
    await queueThree();
    const statuses: SyncStatus[] = [];
    manager.subscribe((status) => statuses.push(status));

    expect(await manager.triggerSync()).toEqual({ success: false, message: MSG_SYNC_OFFLINE });

    expect(await db.sync_queue.count()).toBe(queueAfter);
    expect(manager.lastSyncTime).toBe('T-0');
    expect(localStorage.getItem(LAST_SYNC_KEY)).toBe('T-0');
    expect(manager.isOnline).toBe(false);
    expect(manager.isSyncing).toBe(false);
    expect(statuses.at(-1)).toMatchObject({ isSyncing: false, pendingCount: queueAfter });
    expect(await db.work_orders.count()).toBe(0);
    expect(await db.customers.count()).toBe(0);
    expect(console.warn).toHaveBeenCalledWith('[SyncManager] Error de conexión con servidor:', expect.any(String));
    if (warning) expect(vi.mocked(console.warn).mock.calls[0][1]).toContain(warning);
    if (requests !== undefined) expect(peer.received).toHaveLength(requests);
  });

  it('a large reply that fails part way writes nothing of any list', async () => {
    makeManager();
    const many = Array.from({ length: 5000 }, (_, i) => order(`wo_${i}`));
    peer.setReply(() => ({ server_updates: { work_orders: many, customers: [{ id: 'cust_1', name: 'Ana' }], inventory: [{ id: 'p', name: 'x' }] } }));
    // A write failure inside the transaction, after the orders were put.
    vi.spyOn(db.inventory, 'bulkPut').mockRejectedValueOnce(new Error('disco lleno'));
    expect((await manager.triggerSync()).success).toBe(false);
    expect(await db.work_orders.count()).toBe(0);
    expect(await db.customers.count()).toBe(0);
  });
});

describe('a reply with damaged records', () => {
  type DamagedCase = {
    name: string;
    updates: Record<string, unknown>;
    /** The ids each table holds afterwards; the local order "wo_loc" is there from the start. */
    stored: { work_orders: string[]; customers: string[]; inventory: string[] };
    named: string[];
  };
  const damagedCases: DamagedCase[] = [
    {
      name: 'a record without id',
      updates: { work_orders: [order('wo_ok'), { brand: 'sin id' }] },
      stored: { work_orders: ['wo_loc', 'wo_ok'], customers: [], inventory: [] },
      named: ['work_orders[1] no tiene id'],
    },
    {
      name: 'a stub order without number or status, that would replace a whole local order',
      updates: { work_orders: [{ id: 'wo_loc', internal_notes: 'x' }], customers: [{ id: 'cust_ok', name: 'Ana' }] },
      stored: { work_orders: ['wo_loc'], customers: ['cust_ok'], inventory: [] },
      named: ['work_orders[0] no trae order_number'],
    },
    {
      name: 'a customer whose name is a number, between good records of every list',
      updates: {
        work_orders: [order('wo_ok')],
        customers: [{ id: 'cust_ok', name: 'Ana' }, { id: 'cust_x', name: 42, phone: '1' }],
        inventory: [{ id: 'part_ok', name: 'Pantalla' }],
      },
      stored: { work_orders: ['wo_loc', 'wo_ok'], customers: ['cust_ok'], inventory: ['part_ok'] },
      named: ['customers[1].name'],
    },
    {
      name: 'an order whose parts list is a text and an item whose stock is a text',
      updates: {
        work_orders: [order('wo_ok'), order('wo_bad', { used_parts: 'pantalla' as never })],
        inventory: [{ id: 'part_x', name: 'Pantalla', stock: '3' }],
      },
      stored: { work_orders: ['wo_loc', 'wo_ok'], customers: [], inventory: [] },
      named: ['work_orders[1].used_parts', 'inventory[0].stock'],
    },
  ];

  it.each(damagedCases)('$name: the rest is stored, the damaged records are left out and named, and the exchange moves on', async ({ updates, stored, named }) => {
    localStorage.setItem(LAST_SYNC_KEY, 'T-0');
    await db.work_orders.put(order('wo_loc'));
    makeManager({ online: false });
    await queueThree();
    peer.setReply(() => ({ server_updates: updates, server_timestamp: 'T-1' }));

    expect(await manager.triggerSync()).toEqual({ success: true, damagedRecords: named.length });

    expect(await db.sync_queue.count()).toBe(0);
    expect(manager.lastSyncTime).toBe('T-1');
    expect(localStorage.getItem(LAST_SYNC_KEY)).toBe('T-1');
    expect(manager.isOnline).toBe(true);
    expect({
      work_orders: await db.work_orders.toCollection().primaryKeys(),
      customers: await db.customers.toCollection().primaryKeys(),
      inventory: await db.inventory.toCollection().primaryKeys(),
    }).toEqual(stored);
    expect(await db.work_orders.get('wo_loc')).toEqual(order('wo_loc'));
    expect(console.warn).toHaveBeenCalledTimes(1);
    const [tag, count, reasons] = vi.mocked(console.warn).mock.calls[0];
    expect([tag, count]).toEqual(['[SyncManager] Registros del servidor omitidos por estar dañados:', named.length]);
    for (const reason of named) expect(reasons).toContain(reason);
  });
});

describe('exchanges and local changes', () => {
  it('a change queued during an exchange stays in the queue, and its own trigger reports the running exchange', async () => {
    makeManager({ online: false });
    await manager.queueMutation('customers', 'CREATE', 'cust_1', { id: 'cust_1', name: 'Ana' });
    peer.setMode('slow', { delayMs: 300 });
    const running = manager.triggerSync();
    await vi.waitFor(() => expect(peer.received).toHaveLength(1));
    manager.isOnline = true;
    await manager.queueMutation('customers', 'CREATE', 'cust_2', { id: 'cust_2' });
    expect(await manager.triggerSync()).toEqual({ success: false, message: MSG_SYNC_RUNNING });
    expect(await running).toEqual({ success: true });
    const left = await db.sync_queue.toArray();
    expect(left.map((entry) => entry.record_id)).toEqual(['cust_2']);
  });

  type QueueWrite = { name: string; during: () => Promise<unknown>; left: number[] };
  const writes: QueueWrite[] = [
    { name: 'nothing', during: async () => {}, left: [] },
    { name: 'a change queued as usual', during: () => manager.queueMutation('customers', 'CREATE', 'cust_n', { id: 'cust_n' }), left: [7] },
    { name: 'an entry with a lower id, between the sent ones', during: () => db.sync_queue.add(entry(3)), left: [3] },
    {
      name: 'the queue rewritten with its own ids, as a restore does',
      during: () => db.transaction('rw', db.sync_queue, async () => {
        await db.sync_queue.clear();
        await db.sync_queue.bulkAdd([entry(1), entry(5), entry(6)]);
      }),
      left: [1, 5],
    },
  ];
  const entry = (id: number) => ({ id, entity: 'customers' as const, action: 'CREATE' as const, record_id: `cust_${id}`, data: {}, client_timestamp: 'T' });

  it.each(writes)('queue written during an exchange ($name): only the sent entries go', async ({ during, left }) => {
    makeManager({ online: false });
    await db.sync_queue.bulkAdd([entry(2), entry(4), entry(6)]);
    peer.setMode('slow', { delayMs: 200 });
    const running = manager.triggerSync();
    await vi.waitFor(() => expect(peer.received).toHaveLength(1));
    await during();
    expect(await running).toEqual({ success: true });
    expect(peer.received[0].mutations).toHaveLength(3);
    expect(await db.sync_queue.toCollection().primaryKeys()).toEqual(left);
  });

  it("the service's copy never replaces a local record that still has an unsent queue entry", async () => {
    makeManager({ online: false });
    await saveSynced([{ entity: 'work_orders', action: 'CREATE', record: order('wo_1', { status: 'RECEIVED' }) }], manager);
    await saveSynced([{ entity: 'inventory', action: 'CREATE', record: { id: 'part_1', name: 'Pantalla', stock: 3 } as never }], manager);
    expect(await manager.triggerSync()).toEqual({ success: true });
    expect(peer.records.work_orders.get('wo_1')?.status).toBe('RECEIVED');

    // Local edits made while the next exchange runs: the reply carries the service's older copies.
    peer.setMode('slow', { delayMs: 300 });
    const running = manager.triggerSync();
    await vi.waitFor(() => expect(peer.received).toHaveLength(2));
    await saveSynced([{ entity: 'work_orders', action: 'UPDATE', record: order('wo_1', { status: 'READY' }) }], manager);
    await saveSynced([{ entity: 'inventory', action: 'DELETE', record: { id: 'part_1' } }], manager);
    expect((await running).success).toBe(true);

    expect((await db.work_orders.get('wo_1'))?.status).toBe('READY');
    expect(await db.inventory.get('part_1')).toBeUndefined();
    expect(await db.sync_queue.count()).toBe(2);

    // Once sent, the service's copy is taken again.
    peer.setMode('ok');
    expect((await manager.triggerSync()).success).toBe(true);
    expect((await db.work_orders.get('wo_1'))?.status).toBe('READY');
    expect(await db.sync_queue.count()).toBe(0);
  });

  it('an unsent settings entry keeps the local row out of the settings merge', async () => {
    makeManager({ online: false });
    const row = { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], slogan: 'Editado' };
    peer.setMode('slow', { delayMs: 200 });
    peer.setReply(() => ({ server_updates: { workshop_settings: { slogan: 'Viejo' } } }));
    const running = manager.triggerSync();
    await vi.waitFor(() => expect(peer.received).toHaveLength(1));
    await saveSynced([{ entity: 'settings', action: 'UPDATE', record: row }], manager);
    await running;
    expect((await db.settings.get('workshop_default'))?.slogan).toBe('Editado');
  });

  it('subscribe hands the current state with 0 at once, then the real count; unsubscribe stops it', async () => {
    makeManager({ online: false });
    await queueThree();
    const statuses: SyncStatus[] = [];
    const unsubscribe = manager.subscribe((status) => statuses.push(status));
    expect(statuses).toEqual([{ isOnline: false, isSyncing: false, pendingCount: 0, lastSyncTime: null }]);
    await vi.waitFor(() => expect(statuses.at(-1)?.pendingCount).toBe(3));
    unsubscribe();
    const seen = statuses.length;
    await manager.queueMutation('customers', 'CREATE', 'cust_4', { id: 'cust_4' });
    expect(statuses).toHaveLength(seen);
  });
});

describe('a service that stops answering', () => {
  /** A clock that moves only when told, and counts the timers set on it. */
  class TestClock implements Timers {
    armed = 0;
    now = 0;
    private nextId = 1;
    private readonly pending = new Map<number, { at: number; run: () => void }>();
    setTimeout(run: () => void, ms: number): number {
      this.armed += 1;
      this.pending.set(this.nextId, { at: this.now + ms, run });
      return this.nextId++;
    }
    clearTimeout(id: unknown): void {
      this.pending.delete(id as number);
    }
    advance(ms: number): void {
      const until = this.now + ms;
      for (;;) {
        const due = [...this.pending].filter(([, t]) => t.at <= until).sort(([, a], [, b]) => a.at - b.at)[0];
        if (!due) break;
        this.pending.delete(due[0]);
        this.now = due[1].at;
        due[1].run();
      }
      this.now = until;
    }
  }

  let clock: TestClock;
  const watched = (fetchImpl?: typeof fetch) => {
    events = new EventTarget();
    clock = new TestClock();
    manager = new SyncManager({
      db, apiBase: peer.apiBase, connectivity: events, intervalMs: null, initialOnline: false, timers: clock, fetchImpl: fetchImpl ?? peerFetch,
    });
  };
  const track = <T,>(work: Promise<T>) => {
    const state = { settled: false, result: work };
    void work.finally(() => (state.settled = true));
    return state;
  };
  const stillRunning = async (state: { settled: boolean }) => {
    await new Promise((resolve) => setTimeout(resolve, 50));
    return !state.settled;
  };
  /** Advances the clock by `step(now)` each time the exchange has restarted a timer, until it ends. */
  async function stepWithTheBytes(state: { settled: boolean }, step: (now: number) => number) {
    let seen = clock.armed;
    while (!state.settled) {
      await vi.waitFor(() => expect(clock.armed > seen || state.settled).toBe(true), { timeout: 10_000, interval: 2 });
      seen = clock.armed;
      clock.advance(step(clock.now));
    }
  }

  type StallCase = {
    name: string;
    arrange: () => void;
    /** Timers set once the exchange waits for the stalled part (the limits, and each restart). */
    armedWhenStalled: number;
  };
  const stalls: StallCase[] = [
    { name: 'slow: the request is taken and no answer starts', arrange: () => peer.setMode('slow', { delayMs: 600_000 }), armedWhenStalled: 2 },
    { name: 'stall: half the reply, then silence', arrange: () => peer.setMode('stall'), armedWhenStalled: 4 },
    { name: 'a request that ignores the abort and never settles', arrange: () => watched(() => new Promise<Response>(() => {})), armedWhenStalled: 2 },
  ];

  it.each(stalls)('$name: ends after 30 s without a byte, keeps the queue, and the next exchange runs', async ({ arrange, armedWhenStalled }) => {
    watched();
    arrange();
    await queueThree();
    const running = track(manager.triggerSync());
    await vi.waitFor(() => expect(clock.armed).toBeGreaterThanOrEqual(armedWhenStalled));

    clock.advance(29_999);
    expect(await stillRunning(running)).toBe(true);
    expect(await manager.triggerSync()).toEqual({ success: false, message: MSG_SYNC_RUNNING });
    clock.advance(1);
    expect(await running.result).toEqual({ success: false, message: MSG_SYNC_OFFLINE });
    expect(vi.mocked(console.warn).mock.calls[0][1]).toContain('30 s sin recibir datos del servicio');
    expect(await db.sync_queue.count()).toBe(3);
    expect(manager.isSyncing).toBe(false);

    // The next exchange runs normally and sends the kept queue.
    watched();
    peer.setMode('ok');
    expect(await manager.triggerSync()).toEqual({ success: true });
    expect(await db.sync_queue.count()).toBe(0);
    expect(peer.received.at(-1).mutations).toHaveLength(3);
  });

  it('a trickle with a byte at least every 30 s passes while the whole exchange stays inside 90 s', async () => {
    watched();
    await queueThree();
    peer.setReply(() => ({ server_timestamp: 'T-despacio' }));
    peer.setMode('trickle', { delayMs: 50 });
    const running = track(manager.triggerSync());
    // 29 s of silence after the request, the headers and each byte, up to 89 s in all.
    await stepWithTheBytes(running, (now) => Math.min(29_000, 89_000 - now));
    expect(clock.now).toBeGreaterThan(60_000);
    expect(await running.result).toEqual({ success: true });
    expect(manager.lastSyncTime).toBe('T-despacio');
    expect(await db.sync_queue.count()).toBe(0);
  });

  it('a trickle that never stalls still ends at 90 s, keeps the queue, and the next exchange runs', async () => {
    watched();
    await queueThree();
    peer.setReply(() => ({ server_timestamp: 'T', relleno: 'x'.repeat(2_000) }));
    peer.setMode('trickle', { delayMs: 2 });
    const running = track(manager.triggerSync());
    await stepWithTheBytes(running, () => 25_000);
    expect(await running.result).toEqual({ success: false, message: MSG_SYNC_OFFLINE });
    expect(vi.mocked(console.warn).mock.calls[0][1]).toContain('superó 90 s');
    expect(await db.sync_queue.count()).toBe(3);

    peer.setMode('ok');
    expect(await manager.triggerSync()).toEqual({ success: true });
    expect(await db.sync_queue.count()).toBe(0);
  });
});

describe('unit tests and the network', () => {
  it("refuse every request they do not stub, so the page's own sync manager delivers nothing", async () => {
    let requests = 0;
    const service = http.createServer((_req, res) => {
      requests += 1;
      res.end('{}');
    });
    await new Promise<void>((resolve) => service.listen(0, '127.0.0.1', resolve));
    const { port } = service.address() as { port: number };
    try {
      await expect(fetch(`http://127.0.0.1:${port}/api/sync/push-pull`, { method: 'POST' })).rejects.toThrow(MSG_FETCH_REFUSED);
      await expect(peerFetch('http://localhost:3000/api/sync/push-pull', { method: 'POST' })).rejects.toThrow(MSG_FETCH_REFUSED);
      expect(requests).toBe(0);
      expect((await peerFetch(`http://127.0.0.1:${port}/`)).ok).toBe(true);
      expect(requests).toBe(1);

      expect(await syncManager.triggerSync()).toEqual({ success: false, message: MSG_SYNC_OFFLINE });
      expect(vi.mocked(console.warn).mock.calls[0][1]).toContain(MSG_FETCH_REFUSED);
    } finally {
      service.close();
    }
  });
});
