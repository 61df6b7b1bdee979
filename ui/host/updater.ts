// The host's updater events, on the same channel as the host commands. Loaded on demand
// (`await import('../host/updater')`), so it stays a small asset of its own.
//   page -> host: "update-check", "update-install"
//   host -> page: "update-available" (the offered release), "update-status" ({ status, error? })
import { rejectionText } from './rejectionText';

export const EVENTS_GLOBAL = '__QUINTAVELLORO_EVENTS__';

/** The release that the host offers with its update-available event. */
export interface UpdateManifest {
  version: string;
  /** The release's publication time (RFC 3339), or empty. */
  date: string;
  /** The release notes, or empty. */
  body: string;
}

/** "PENDING", "DOWNLOADED", "UPTODATE", "DONE", or "ERROR" with `error` holding its text. */
export interface UpdateStatus {
  status: string;
  error?: string;
}

export interface HostToPageEvents {
  'update-available': UpdateManifest;
  'update-status': UpdateStatus;
}
export type PageToHostEvent = 'update-check' | 'update-install';
export type Unlisten = () => void;

interface EventsChannel {
  listen(event: string, handler: (message: { event: string; payload: unknown }) => void): Unlisten;
  emit(event: string): Promise<void>;
}

export const UPDATER_UNAVAILABLE = 'El actualizador del host de escritorio no está disponible.';

function channel(): EventsChannel {
  const candidate = typeof window === 'undefined'
    ? undefined
    : (window as unknown as Record<string, unknown>)[EVENTS_GLOBAL] as Partial<EventsChannel> | undefined;
  if (!candidate || typeof candidate.listen !== 'function' || typeof candidate.emit !== 'function') {
    throw new Error(UPDATER_UNAVAILABLE);
  }
  return candidate as EventsChannel;
}

/** Calls `handler` with each payload of the host's event until the returned function is called. */
export async function listen<K extends keyof HostToPageEvents>(event: K, handler: (payload: HostToPageEvents[K]) => void): Promise<Unlisten> {
  return channel().listen(event, (message) => handler(message.payload as HostToPageEvents[K]));
}

/** Sends an event to the host; rejects with the host's text when it refuses it. */
export async function emit(event: PageToHostEvent): Promise<void> {
  const events = channel();
  try {
    await events.emit(event);
  } catch (error) {
    throw new Error(rejectionText(error));
  }
}
