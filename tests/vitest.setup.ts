// Every UI unit test gets a fresh in-memory IndexedDB, a working localStorage and no network.
import 'fake-indexeddb/auto';
import { refuseUnstubbedFetch } from './unitFetch';

refuseUnstubbedFetch();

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

// The browser's FileReader, enough for the file readers of the interface and the export facility.
if (typeof (globalThis as { FileReader?: unknown }).FileReader === 'undefined') {
  class FileReaderShim {
    result: string | ArrayBuffer | null = null;
    error: Error | null = null;
    onload: ((event: unknown) => void) | null = null;
    onerror: ((event: unknown) => void) | null = null;
    private read(blob: Blob, convert: (bytes: ArrayBuffer) => string | ArrayBuffer) {
      blob.arrayBuffer().then(
        (bytes) => { this.result = convert(bytes); this.onload?.({ target: this }); },
        (error: Error) => { this.error = error; this.onerror?.({ target: this }); },
      );
    }
    readAsArrayBuffer(blob: Blob) { this.read(blob, (bytes) => bytes); }
    readAsText(blob: Blob) { this.read(blob, (bytes) => new TextDecoder().decode(bytes)); }
    readAsDataURL(blob: Blob) {
      this.read(blob, (bytes) => `data:${blob.type || 'application/octet-stream'};base64,${Buffer.from(bytes).toString('base64')}`);
    }
  }
  Object.defineProperty(globalThis, 'FileReader', { value: FileReaderShim, configurable: true, writable: true });
}
