// Fast typing against the judge on a controlled clock: each check takes 100 ms, as a PBKDF2
// derivation about does, and entries arrive faster than that.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { UserRole } from '../store/types';
import { createPinJudge, type PinVerdict } from './pinJudge';
import { PIN_LOCKOUT_KEY, readPinLockout } from './pinLockout';
import type { PinLoginResult } from './pinSecurity';

const RIGHT_PIN = '2468';
const CHECK_MS = 100;

/** A login that takes CHECK_MS and notes, at the start of each check, what the judge promised. */
function slowLogin() {
  const checked: string[] = [];
  const breaches: string[] = [];
  let running = 0;
  const login = (pin: string) => {
    const stored = readPinLockout();
    if (running > 0) breaches.push(`${pin} checked while another check ran`);
    if (stored.isLocked) breaches.push(`${pin} checked during a pause`);
    const failures = checked.length - checked.filter((p) => p === RIGHT_PIN).length;
    if (stored.attempts !== failures) breaches.push(`${pin} checked with ${stored.attempts} of ${failures} failures counted`);
    checked.push(pin);
    running += 1;
    return new Promise<PinLoginResult>((resolve) => setTimeout(() => {
      running -= 1;
      resolve(pin === RIGHT_PIN ? { success: true, role: 'ADMIN' as UserRole } : { success: false, error: 'PIN incorrecto. Intente nuevamente.' });
    }, CHECK_MS));
  };
  return { login, checked, breaches };
}

beforeEach(() => {
  localStorage.clear();
  vi.useFakeTimers();
  vi.setSystemTime(1_000_000);
});
afterEach(() => vi.useRealTimers());

describe('fast wrong entries then the right one', () => {
  // Entries `gapMs` apart (four keys at 5 ms each, and Escape). With 250 ms between entries the
  // first pause (5 s after the fourth failure) ends while typing goes on: the next failure is the
  // fifth, which starts the 15 s pause.
  it.each([
    [10, 25, 4],
    [25, 25, 4],
    [25, 250, 5],
  ])('%i wrong entries %i ms apart: %i checked, the right one refused unchecked', async (count, gapMs, failures) => {
    const { login, checked, breaches } = slowLogin();
    const judge = createPinJudge(login);
    const verdicts: Promise<PinVerdict>[] = [];
    for (let i = 0; i < count; i++) {
      verdicts.push(judge.judge(String(1000 + i)));
      await vi.advanceTimersByTimeAsync(gapMs);
    }
    verdicts.push(judge.judge(RIGHT_PIN));
    await vi.advanceTimersByTimeAsync(count * CHECK_MS);
    const kinds = (await Promise.all(verdicts)).map((verdict) => verdict.kind);

    expect(breaches).toEqual([]);
    expect(checked).toHaveLength(failures);
    expect(kinds.filter((kind) => kind === 'refused')).toHaveLength(failures);
    expect(kinds.at(-1)).toBe('paused');
    expect(kinds).not.toContain('granted');
    expect(readPinLockout()).toMatchObject({ isLocked: true, attempts: failures });

    // Once the pause is over the right PIN is checked and clears the count.
    await vi.advanceTimersByTimeAsync(readPinLockout().remainingSeconds * 1000);
    const after = judge.judge(RIGHT_PIN);
    await vi.advanceTimersByTimeAsync(CHECK_MS);
    expect(await after).toEqual({ kind: 'granted', role: 'ADMIN' });
    expect(localStorage.getItem(PIN_LOCKOUT_KEY)).toBeNull();
    expect(breaches).toEqual([]);
  });
});

describe('judging order', () => {
  it('judges entries typed during a check in typing order, each failure counted before the next check', async () => {
    const { login, checked, breaches } = slowLogin();
    const judge = createPinJudge(login);
    const verdicts = ['1111', '2222', RIGHT_PIN].map((pin) => judge.judge(pin));
    await vi.advanceTimersByTimeAsync(3 * CHECK_MS);
    expect(await Promise.all(verdicts)).toEqual([
      { kind: 'refused', lockout: { isLocked: false, remainingSeconds: 0, attempts: 1 }, error: 'PIN incorrecto. Intente nuevamente.' },
      { kind: 'refused', lockout: { isLocked: false, remainingSeconds: 0, attempts: 2 }, error: 'PIN incorrecto. Intente nuevamente.' },
      { kind: 'granted', role: 'ADMIN' },
    ]);
    expect(checked).toEqual(['1111', '2222', RIGHT_PIN]);
    expect(breaches).toEqual([]);
  });

  it('checks nothing while a pause stored by another window is on, and nothing once the screen is closed', async () => {
    localStorage.setItem(PIN_LOCKOUT_KEY, JSON.stringify({ attempts: 5, lockedUntil: Date.now() + 15_000, lastFailedAt: Date.now() }));
    let closed = false;
    const { login, checked } = slowLogin();
    const judge = createPinJudge(login, () => closed);
    expect(await judge.judge(RIGHT_PIN)).toEqual({ kind: 'paused', lockout: { isLocked: true, remainingSeconds: 15, attempts: 5 } });
    closed = true;
    await vi.advanceTimersByTimeAsync(15_000);
    expect(await judge.judge(RIGHT_PIN)).toEqual({ kind: 'dropped' });
    expect(checked).toEqual([]);
  });

  it('counts a login that fails unexpectedly as a refusal', async () => {
    const judge = createPinJudge(() => Promise.reject(new Error('sin base de datos')));
    expect(await judge.judge('1234')).toMatchObject({ kind: 'refused', lockout: { attempts: 1 } });
  });
});
