// A closing day read through the index holds the movements a reading of the whole table gives,
// in the same order, at the edges of local days in several time zones.
import { afterAll, beforeEach, describe, expect, it } from 'vitest';
import { offlineDb } from '../store/db';
import type { CashMovement } from '../store/types';
import { movementsOfDay } from './cashClosing';
import { readMovementsOfDay } from './movementsSince';

const originalZone = process.env.TZ;
afterAll(() => { process.env.TZ = originalZone; });

const movement = (id: string, created_at: unknown): CashMovement =>
  ({ id, type: 'DIRECT_SALE', amount: 1, payment_method: 'CASH', description: id, created_at, synced: false }) as CashMovement;

const MOVEMENTS = [
  movement('m09', '2026-12-17T03:59:59.999Z'),
  movement('m01', '2026-12-17T04:00:00.000Z'),
  movement('m02', '2026-12-17T14:59:59.999Z'),
  movement('m03', '2026-12-17T15:00:00.000Z'),
  movement('m04', '2026-12-17T23:59:59.999Z'),
  movement('m05', '2026-12-18T00:00:00.000Z'),
  movement('m06', '2026-12-17T22:30:00-05:00'),
  movement('m07', '2026-12-18T08:00:00+09:00'),
  movement('m08', 'Thu Dec 17 2026 12:00:00 GMT+0000'),
  movement('m10', '2026-12-17 sin hora'),
  movement('m11', ''),
  movement('m12', undefined),
  movement('m13', 1_765_000_000_000),
  movement('m14', '2019-01-01T00:00:00.000Z'),
];

beforeEach(async () => {
  await offlineDb.cash_movements.clear();
  await offlineDb.cash_movements.bulkPut(MOVEMENTS);
});

describe('readMovementsOfDay', () => {
  const zones = ['America/Caracas', 'Asia/Tokyo', 'UTC'];
  const dates = ['2026-12-16', '2026-12-17', '2026-12-18', '2019-01-01', ''];
  it.each(zones.flatMap((zone) => dates.map((date) => [zone, date] as const)))('%s, day %j: as the whole table gives', async (zone, date) => {
    process.env.TZ = zone;
    const whole = movementsOfDay(await offlineDb.cash_movements.toArray(), date).map((m) => m.id);
    expect((await readMovementsOfDay(date)).map((m) => m.id)).toEqual(whole);
  });
});
