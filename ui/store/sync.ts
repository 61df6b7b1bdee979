// The sync manager: keeps the queue of local changes, runs one push-pull exchange at a time with
// the local service, copies the service's records back and reports its status to listeners.
// Triggers: each queued change while online, a 60-second timer (online and idle only), the
// window's "online" event, and explicit calls (manual exchange, inventory import).
//
// The one page instance `syncManager` listens to the window and runs the timer from creation.
// Where there is no window (unit tests, Node) it starts neither; tests build their own instance
// with an endpoint, an event source and a timer of their choosing.
import { offlineDb, type OfflineDB } from './db';
import { ExchangeWatchdog, globalTimers, type ExchangeLimits, type Timers } from './exchangeWatchdog';
import { SETTINGS_ROW_ID } from './defaults';
import { nowIso } from './ids';
import { mergeServerSettings } from './settingsMerge';
import { storageGet, storageSet } from './safeStorage';
import { readSettingsMirror } from './settingsMirror';
import { deleteSentEntries } from './sentEntries';
import { readServerUpdates, type ServerUpdates } from './syncReply';
import type { SyncAction, SyncEntity, SyncQueueEntry, SyncResult, SyncStatus } from './types';

export const SYNC_API_BASE = 'http://localhost:3000/api';
export const SYNC_INTERVAL_MS = 60_000;
/**
 * A service that stops sending ends the exchange, so it cannot hold every later one back:
 * 30 s without a byte, or 90 s in all (the first exchange of a large workshop, a reply of
 * about 90 MB, takes some 11 s here).
 */
export const SYNC_LIMITS: ExchangeLimits = { stallMs: 30_000, totalMs: 90_000 };
export const LAST_SYNC_KEY = 'quintavelloro_last_sync';
export const CLIENT_ID_KEY = 'quintavelloro_client_id';

export const MSG_SYNC_RUNNING = 'Sincronización ya en curso';
export const MSG_SYNC_OFFLINE = 'Modo sin conexión. Los cambios se guardaron localmente.';
const WARN_PREFIX = '[SyncManager] Error de conexión con servidor:';
const DAMAGED_PREFIX = '[SyncManager] Registros del servidor omitidos por estar dañados:';
/** How many of the left-out records the warning names one by one. */
const DAMAGED_NAMED = 20;

export type SyncListener = (status: SyncStatus) => void;

/** One queue entry as sent. */
export interface SyncMutation {
  entity: SyncEntity;
  action: SyncAction;
  data: Record<string, unknown>;
  client_timestamp: string;
}

export interface PushPullRequest {
  client_id: string;
  last_sync_timestamp?: string;
  mutations: SyncMutation[];
}

export interface SyncManagerOptions {
  db?: OfflineDB;
  /** Base of the local service's API; "/sync/push-pull" is added. */
  apiBase?: string;
  /** Source of "online"/"offline" events; none = no events are listened to. */
  connectivity?: EventTarget | null;
  /** Period of the repeating timer; null = no timer. */
  intervalMs?: number | null;
  /** Online state at creation. */
  initialOnline?: boolean;
  fetchImpl?: typeof fetch;
  /** When an exchange is given up; the page uses SYNC_LIMITS. */
  limits?: ExchangeLimits;
  /** Time source of those limits; the page's own timers unless given. */
  timers?: Timers;
}

export class SyncManager {
  readonly db: OfflineDB;
  readonly apiBase: string;
  isOnline: boolean;
  isSyncing = false;
  lastSyncTime: string | null;
  private readonly listeners = new Set<SyncListener>();
  private readonly syncTimer: ReturnType<typeof setInterval> | null;
  private readonly fetchImpl: typeof fetch;
  private readonly limits: ExchangeLimits;
  private readonly timers: Timers;
  private pendingCount = 0;
  /** How many callers of `holdExchanges` are waiting or running; no exchange starts while any is. */
  private holds = 0;
  private idleWaiters: (() => void)[] = [];

  constructor(options: SyncManagerOptions = {}) {
    this.db = options.db ?? offlineDb;
    this.apiBase = options.apiBase ?? SYNC_API_BASE;
    this.fetchImpl = options.fetchImpl ?? ((input, init) => fetch(input, init));
    this.limits = options.limits ?? SYNC_LIMITS;
    this.timers = options.timers ?? globalTimers;
    this.isOnline = options.initialOnline ?? true;
    this.lastSyncTime = storageGet(LAST_SYNC_KEY);

    const events = options.connectivity;
    if (events) {
      events.addEventListener('online', () => {
        this.isOnline = true;
        void this.notify();
        void this.triggerSync();
      });
      events.addEventListener('offline', () => {
        this.isOnline = false;
        void this.notify();
      });
    }
    this.syncTimer =
      options.intervalMs == null
        ? null
        : setInterval(() => {
            if (this.isOnline && !this.isSyncing) void this.triggerSync();
          }, options.intervalMs);
  }

  /** Stops the timer. The page's instance never calls it; tests do. */
  dispose(): void {
    if (this.syncTimer !== null) clearInterval(this.syncTimer);
  }

  /** Registers a status listener; it hears at once (count 0) and again with the real count. */
  subscribe(listener: SyncListener): () => void {
    this.listeners.add(listener);
    listener(this.status(0));
    void this.notify();
    return () => {
      this.listeners.delete(listener);
    };
  }

  /** Adds a queue entry (a failed write goes to the caller), recounts, and starts an exchange when online. */
  async queueMutation(entity: SyncEntity, action: SyncAction, record_id: string, data: object): Promise<void> {
    await this.db.sync_queue.add({
      entity,
      action,
      record_id,
      data: data as Record<string, unknown>,
      client_timestamp: nowIso(),
    });
    await this.afterQueued();
  }

  /** What follows every stored queue entry: recount and notify, then start an exchange without waiting when online. */
  async afterQueued(): Promise<void> {
    await this.notify();
    if (this.isOnline) void this.triggerSync();
  }

  async updatePendingCount(): Promise<number> {
    try {
      this.pendingCount = await this.db.sync_queue.count();
    } catch {
      // Keep the last known count; the queue itself reports its failure elsewhere.
    }
    return this.pendingCount;
  }

  /** Sends the status to every listener, counting the queue first when no count is given. */
  async notify(count?: number): Promise<void> {
    const pending = count ?? (await this.updatePendingCount());
    const status = this.status(pending);
    for (const listener of this.listeners) {
      try {
        listener(status);
      } catch (error) {
        console.error(error);
      }
    }
  }

  /** Runs one exchange; never rejects. */
  async triggerSync(): Promise<SyncResult> {
    if (this.isSyncing || this.holds > 0) return { success: false, message: MSG_SYNC_RUNNING };
    this.isSyncing = true;
    void this.notify();
    try {
      const damaged = await this.exchange();
      if (damaged.length === 0) return { success: true };
      console.warn(DAMAGED_PREFIX, damaged.length, damaged.slice(0, DAMAGED_NAMED).join('; '));
      return { success: true, damagedRecords: damaged.length };
    } catch (error) {
      console.warn(WARN_PREFIX, error instanceof Error ? error.message : String(error));
      return { success: false, message: MSG_SYNC_OFFLINE };
    } finally {
      this.isSyncing = false;
      for (const resolve of this.idleWaiters.splice(0)) resolve();
      await this.notify();
    }
  }

  /**
   * Runs `work` with no exchange beside it: waits for the running exchange to end (its reply is
   * applied before `work` starts), and starts none until `work` has ended; a trigger meanwhile
   * answers that an exchange is running, and the next timer tick or queued change tries again.
   * For work that replaces the database's contents, such as a restore.
   */
  async holdExchanges<T>(work: () => Promise<T>): Promise<T> {
    this.holds += 1;
    try {
      if (this.isSyncing) await new Promise<void>((resolve) => this.idleWaiters.push(resolve));
      return await work();
    } finally {
      this.holds -= 1;
    }
  }

  private status(pendingCount: number): SyncStatus {
    return {
      isOnline: this.isOnline,
      isSyncing: this.isSyncing,
      pendingCount,
      lastSyncTime: this.lastSyncTime,
    };
  }

  private clientId(): string {
    const id = storageGet(CLIENT_ID_KEY) || `client_${Date.now()}`;
    storageSet(CLIENT_ID_KEY, id);
    return id;
  }

  /** Runs the exchange; answers why each record of the reply that was left out was left out. */
  private async exchange(): Promise<string[]> {
    const entries = await this.db.sync_queue.toArray();
    // Keys in this order; last_sync_timestamp is left out before the first successful exchange.
    const request: PushPullRequest = {
      client_id: this.clientId(),
      ...(this.lastSyncTime !== null ? { last_sync_timestamp: this.lastSyncTime } : {}),
      mutations: entries.map(({ entity, action, data, client_timestamp }) => ({ entity, action, data, client_timestamp })),
    };

    const reply = await this.post(request);

    // The service has the mutations: drop exactly the entries that were sent.
    await deleteSentEntries(this.db, entries.map((entry) => entry.id!));

    const updates = readServerUpdates(reply);
    if (updates) await this.applyServerUpdates(updates);

    const timestamp = (reply as { server_timestamp?: unknown }).server_timestamp;
    this.lastSyncTime = typeof timestamp === 'string' && timestamp !== '' ? timestamp : nowIso();
    storageSet(LAST_SYNC_KEY, this.lastSyncTime);
    this.isOnline = true;
    return updates?.damaged ?? [];
  }

  /** Sends the request and reads the JSON reply, giving up on a service that stalls. */
  private async post(request: PushPullRequest): Promise<unknown> {
    const watchdog = new ExchangeWatchdog(this.limits, this.timers);
    try {
      const response = await watchdog.guard(
        this.fetchImpl(`${this.apiBase}/sync/push-pull`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify(request),
          signal: watchdog.signal,
        }),
      );
      if (!response.ok) throw new Error(`HTTP error ${response.status}`);
      watchdog.touch();
      return await watchdog.guard(watchdog.watch(response).json() as Promise<unknown>);
    } finally {
      watchdog.stop();
    }
  }

  /**
   * Copies the service's records into the local tables in one transaction, so a failure leaves
   * every table as it was. A local record that still has an unsent queue entry keeps its local
   * version; its entry goes out with the next exchange.
   */
  private async applyServerUpdates(updates: ServerUpdates): Promise<void> {
    const db = this.db;
    await db.transaction('rw', [db.work_orders, db.customers, db.inventory, db.settings, db.sync_queue], async () => {
      const unsent = await db.sync_queue.toArray();
      const pending = (entity: SyncEntity) =>
        new Set(unsent.filter((entry) => entry.entity === entity).map((entry) => entry.record_id));
      const fresh = <T extends { id: string }>(entity: SyncEntity, records: T[]) => {
        const held = pending(entity);
        return records.filter((record) => !held.has(record.id));
      };

      const orders = fresh('work_orders', updates.work_orders);
      if (orders.length > 0) await db.work_orders.bulkPut(orders);
      const customers = fresh('customers', updates.customers);
      if (customers.length > 0) await db.customers.bulkPut(customers);
      const items = fresh('inventory', updates.inventory);
      if (items.length > 0) await db.inventory.bulkPut(items);

      if (updates.workshop_settings && !pending('settings').has(SETTINGS_ROW_ID)) {
        const stored = await db.settings.get(SETTINGS_ROW_ID);
        await db.settings.put(mergeServerSettings(stored, updates.workshop_settings, readSettingsMirror()));
      }
    });
  }
}

function browserConnectivity(): EventTarget | null {
  return typeof window !== 'undefined' && typeof window.addEventListener === 'function' ? window : null;
}

function browserOnline(): boolean {
  return typeof navigator !== 'undefined' && typeof navigator.onLine === 'boolean' ? navigator.onLine : true;
}

const pageConnectivity = browserConnectivity();

/** The interface's one sync manager. */
export const syncManager = new SyncManager({
  connectivity: pageConnectivity,
  intervalMs: pageConnectivity ? SYNC_INTERVAL_MS : null,
  initialOnline: browserOnline(),
});
