// Saving a closing: one record per date, queued as CREATE each time, record and entry together.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OfflineDB } from '../store/db';
import { SyncManager } from '../store/sync';
import { closingFigures, closingRecord } from './cashClosing';
import { saveClosing } from './saveClosing';

let db: OfflineDB;
let manager: SyncManager;
let counter = 0;

beforeEach(() => {
  db = new OfflineDB(`closing-${++counter}`);
  manager = new SyncManager({ db, initialOnline: false, apiBase: 'http://127.0.0.1:1/api', fetchImpl: vi.fn() as unknown as typeof fetch });
});
afterEach(() => db.close());

describe('saveClosing', () => {
  it('a second save of a date replaces its closing and queues a second CREATE with the same id', async () => {
    const first = closingRecord(undefined, { date: '2026-12-17', technician: 'Ana', notes: '' }, closingFigures([], '10'), new Date('2026-12-17T22:00:00Z'));
    await saveClosing(first, manager);
    const second = closingRecord(first, { date: '2026-12-17', technician: 'Luis', notes: 'recontado' }, closingFigures([], '12'), new Date('2026-12-17T23:00:00Z'));
    await saveClosing(second, manager);

    expect(await db.cash_closings.toArray()).toEqual([second]);
    const queue = await db.sync_queue.toArray();
    expect(queue.map((entry) => [entry.entity, entry.action, entry.record_id])).toEqual([
      ['cash_closings', 'CREATE', first.id], ['cash_closings', 'CREATE', first.id],
    ]);
    expect(queue[1].data).toEqual(second);
  });

  it('stores no closing when its queue entry cannot be written', async () => {
    vi.spyOn(db.sync_queue, 'add').mockRejectedValueOnce(new Error('QuotaExceededError'));
    const closing = closingRecord(undefined, { date: '2026-12-17', technician: 'Ana', notes: '' }, closingFigures([], '1'));
    await expect(saveClosing(closing, manager)).rejects.toThrow();
    expect(await db.cash_closings.count()).toBe(0);
  });
});
