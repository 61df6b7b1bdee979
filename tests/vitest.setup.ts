// Every UI unit test gets a fresh in-memory IndexedDB and a working localStorage.
import 'fake-indexeddb/auto';

class MemoryStorage {
  private items = new Map<string, string>();
  get length() { return this.items.size; }
  key(i: number) { return [...this.items.keys()][i] ?? null; }
  getItem(k: string) { return this.items.has(k) ? this.items.get(k)! : null; }
  setItem(k: string, v: string) { this.items.set(k, String(v)); }
  removeItem(k: string) { this.items.delete(k); }
  clear() { this.items.clear(); }
}
if (typeof (globalThis as { localStorage?: unknown }).localStorage === 'undefined' ||
    typeof (globalThis as { localStorage?: { getItem?: unknown } }).localStorage?.getItem !== 'function') {
  Object.defineProperty(globalThis, 'localStorage', { value: new MemoryStorage(), configurable: true, writable: true });
}
(globalThis as { self?: unknown }).self ??= globalThis;
