import { afterEach, describe, expect, it } from 'vitest';
import { EVENTS_GLOBAL, UPDATER_UNAVAILABLE, emit, listen } from './updater';

const globals = globalThis as unknown as Record<string, unknown>;

afterEach(() => {
  delete globals.window;
});

describe('the updater events channel', () => {
  it('hands each payload to its listener until unlistened, and passes emitted events on', async () => {
    const handlers = new Map<string, (message: { event: string; payload: unknown }) => void>();
    const sent: string[] = [];
    globals.window = {
      [EVENTS_GLOBAL]: {
        listen: (event: string, handler: (message: { event: string; payload: unknown }) => void) => {
          handlers.set(event, handler);
          return () => handlers.delete(event);
        },
        emit: async (event: string) => { sent.push(event); },
      },
    };
    const seen: unknown[] = [];
    const off = await listen('update-status', (payload) => seen.push(payload));
    handlers.get('update-status')!({ event: 'update-status', payload: { status: 'PENDING' } });
    off();
    expect(handlers.has('update-status')).toBe(false);
    await emit('update-check');
    expect(seen).toEqual([{ status: 'PENDING' }]);
    expect(sent).toEqual(['update-check']);
  });

  it('rejects with the host text as an error when the host refuses an event', async () => {
    globals.window = { [EVENTS_GLOBAL]: { listen: () => () => {}, emit: () => Promise.reject('event nope not found') } };
    await expect(emit('update-install')).rejects.toThrow('event nope not found');
  });

  it('fails with a Spanish text without the host', async () => {
    await expect(listen('update-status', () => {})).rejects.toThrow(UPDATER_UNAVAILABLE);
    globals.window = {};
    await expect(emit('update-check')).rejects.toThrow(UPDATER_UNAVAILABLE);
  });
});
