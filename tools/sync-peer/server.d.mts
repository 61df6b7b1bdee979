// Types of the stand-in local service, for TypeScript tests.
export type SyncPeerMode = 'ok' | 'http500' | 'not-json' | 'json-null' | 'reset' | 'slow' | 'stall' | 'trickle';

export interface SyncPeer {
  url: string;
  apiBase: string;
  port: number;
  received: any[];
  records: { work_orders: Map<string, any>; customers: Map<string, any>; inventory: Map<string, any> };
  setMode(mode: SyncPeerMode, options?: { delayMs?: number }): void;
  setReply(fn: ((request: any) => unknown) | null): void;
  reset(): void;
  close(): Promise<void>;
}

export function startSyncPeer(options?: { port?: number; host?: string }): Promise<SyncPeer>;
