import { createHash, pbkdf2Sync } from 'node:crypto';
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { DEFAULT_WORKSHOP_SETTINGS } from '../store/defaults';
import type { Technician, WorkshopSettings } from '../store/types';
import {
  PIN_LOCKOUT_KEY,
  PIN_SALT,
  clearPinLockout,
  completeInitialSetup,
  hashPin,
  isInitialSetupNeeded,
  legacyPinHash,
  loginWithPin,
  readPinLockout,
  recordPinFailure,
  verifyPin,
} from './pinSecurity';

const pbkdf2 = (pin: string, salt: string, n: number) => pbkdf2Sync(pin, salt, n, 32, 'sha256').toString('hex');
const sha256 = (text: string) => createHash('sha256').update(text, 'utf8').digest('hex');
const form = (n: number | string, salt: string, digest: string) => `pbkdf2:v1:${n}:${salt}:${digest}`;

let current4821: string; // hashPin('4821'), the current stored form

beforeAll(async () => {
  current4821 = await hashPin('4821');
});

beforeEach(async () => {
  localStorage.clear();
  await offlineDb.settings.clear();
  await offlineDb.sync_queue.clear();
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

function row(change: Partial<WorkshopSettings> = {}): WorkshopSettings {
  return { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], ...change };
}

function tech(id: string, pin: string, active?: boolean): Technician {
  return { id, name: `Técnico ${id}`, pin, created_at: '2026-01-01T00:00:00.000Z', ...(active === undefined ? {} : { active }) };
}

describe('hashPin', () => {
  it('writes the current form that an independent PBKDF2 reproduces', () => {
    expect(current4821).toBe(form(600000, PIN_SALT, pbkdf2('4821', PIN_SALT, 600000)));
  });

  it('trims the PIN and gives the empty text for an empty PIN', async () => {
    expect(await hashPin('  ')).toBe('');
    expect(await legacyPinHash('')).toBe('');
  });
});

describe('verifyPin over the stored forms', () => {
  const other = pbkdf2('4821', PIN_SALT, 1000);
  const cases: Array<[string, string, () => string, boolean]> = [
    ['current form, same PIN', '4821', () => current4821, true],
    ['current form, PIN with blanks around it', ' 4821 ', () => current4821, true],
    ['current form, other PIN', '4822', () => current4821, false],
    ['current form in upper case', '4821', () => current4821.replace(/[0-9a-f]{64}$/, (d) => d.toUpperCase()), true],
    ['own iteration count', '4821', () => form(1000, PIN_SALT, other), true],
    ['own salt', '4821', () => form(1000, 'otra_sal', pbkdf2('4821', 'otra_sal', 1000)), true],
    ['unreadable count falls back to 600000', '4821', () => form('abc', PIN_SALT, pbkdf2('4821', PIN_SALT, 600000)), true],
    ['four fields: compared as plain text', '4821', () => `pbkdf2:v1:1000:${other}`, false],
    ['six fields: compared as plain text', '4821', () => `${form(1000, PIN_SALT, other)}:x`, false],
    ['older SHA-256 form', '4821', () => sha256(`${PIN_SALT}:4821`), true],
    ['older SHA-256 form in upper case', '4821', () => sha256(`${PIN_SALT}:4821`).toUpperCase(), true],
    ['older SHA-256 form, other PIN', '4822', () => sha256(`${PIN_SALT}:4821`), false],
    ['plain form, both trimmed', ' 4821', () => '4821 ', true],
    ['plain form, other PIN', '4821', () => '48210', false],
    ['empty stored value', '4821', () => '', false],
    ['empty entered PIN', '', () => '4821', false],
    ['a number where a text should be', '4821', () => 4821 as unknown as string, false],
    ['a record where a text should be', '4821', () => ({ pin: '4821' }) as unknown as string, false],
  ];
  it.each(cases)('%s', async (_name, entered, stored, expected) => {
    expect(await verifyPin(entered, stored())).toBe(expected);
  });
});

describe('without Web Cryptography', () => {
  it('falls back to the rolling hash and refuses current-form values', async () => {
    vi.stubGlobal('crypto', {});
    // ":1" -> 31 * 58 + 49 = 1847 = 0x737
    expect(await legacyPinHash('1', '')).toBe('737'.padStart(64, '0'));
    const stored = await hashPin('4821');
    expect(stored).toMatch(/^[0-9a-f]{64}$/);
    expect(await verifyPin('4821', stored)).toBe(true);
    expect(await verifyPin('4821', current4821)).toBe(false);
  });
});

describe('loginWithPin', () => {
  let legacy5555: string;
  let oldCount7777: string;
  beforeAll(() => {
    legacy5555 = sha256(`${PIN_SALT}:5555`);
    oldCount7777 = form(1000, PIN_SALT, pbkdf2('7777', PIN_SALT, 1000));
  });

  it('refuses an empty PIN and a PIN that matches nothing', async () => {
    const r = row({ admin_pin: current4821, tech_pin: '9999', technicians: [tech('tech_1', legacy5555)] });
    expect(await loginWithPin(r, '   ')).toEqual({ success: false, error: 'Ingrese el PIN.' });
    expect(await loginWithPin(r, '1212')).toEqual({ success: false, error: 'PIN incorrecto. Intente nuevamente.' });
  });

  it('upgrades a plain administrator PIN in the table only and clears the lockout', async () => {
    const r = row({ admin_pin: ' 2468 ' });
    await offlineDb.settings.put(r);
    recordPinFailure();
    expect(await loginWithPin(r, '2468')).toEqual({ success: true, role: 'ADMIN' });
    const stored = await offlineDb.settings.get('workshop_default');
    expect(stored!.admin_pin).toBe(form(600000, PIN_SALT, pbkdf2('2468', PIN_SALT, 600000)));
    expect(r.admin_pin).toBe(' 2468 ');
    expect(readPinLockout().attempts).toBe(0);
    expect(await offlineDb.sync_queue.count()).toBe(0);
  });

  it('still lets the administrator in when the technician list holds entries that are no records', async () => {
    const broken = [null, 'x', tech('tech_1', legacy5555)] as unknown as WorkshopSettings['technicians'];
    expect(await loginWithPin(row({ admin_pin: '2468', technicians: broken }), '2468')).toEqual({ success: true, role: 'ADMIN' });
    expect((await loginWithPin(row({ admin_pin: '2468', technicians: broken }), '5555')).role).toBe('TECH');
  });

  it('answers, and never throws, when stored PINs are not texts', async () => {
    const odd = (value: unknown) => value as string;
    const r = row({ admin_pin: current4821, tech_pin: odd(5555), technicians: [tech('tech_n', odd(7777)), tech('tech_o', odd({}))] });
    expect(await loginWithPin(r, '7777')).toEqual({ success: false, error: 'PIN incorrecto. Intente nuevamente.' });
    expect(await loginWithPin(r, '4821')).toEqual({ success: true, role: 'ADMIN' });
    expect(await loginWithPin(row({ admin_pin: odd(2468) }), '2468')).toEqual({ success: false, error: 'PIN incorrecto. Intente nuevamente.' });
  });

  it('keeps the first match in the fixed order', async () => {
    // Same PIN for administrator and a technician: always ADMIN.
    expect((await loginWithPin(row({ admin_pin: current4821, technicians: [tech('t', current4821)] }), '4821')).role)
      .toBe('ADMIN');
    // Base technician before the accounts, never re-hashed.
    await offlineDb.settings.put(row({ tech_pin: '5555', technicians: [tech('t', legacy5555)] }));
    expect(await loginWithPin(row({ tech_pin: '5555', technicians: [tech('t', legacy5555)] }), '5555'))
      .toEqual({ success: true, role: 'TECH' });
    expect((await offlineDb.settings.get('workshop_default'))!.tech_pin).toBe('5555');
  });

  it('derives each salt and count of its own while checking all accounts at once', async () => {
    const r = row({
      admin_pin: form(1000, 'sal_a', pbkdf2('1111', 'sal_a', 1000)),
      technicians: [tech('tech_a', form(1000, 'sal_b', pbkdf2('2222', 'sal_b', 1000))),
        tech('tech_b', form(2000, 'sal_a', pbkdf2('3333', 'sal_a', 2000)))],
    });
    expect((await loginWithPin(r, '2222')).technician?.id).toBe('tech_a');
    expect((await loginWithPin(r, '3333')).technician?.id).toBe('tech_b');
    expect((await loginWithPin(r, '1111')).role).toBe('ADMIN');
  });

  it('refuses a deactivated first match even when a later account is active', async () => {
    recordPinFailure();
    const r = row({ technicians: [tech('tech_a', legacy5555, false), tech('tech_b', '5555', true)] });
    expect(await loginWithPin(r, '5555')).toEqual({
      success: false,
      error: 'La cuenta del técnico "Técnico tech_a" se encuentra desactivada. Contacte al administrador.',
    });
    expect(readPinLockout().attempts).toBe(1);
  });

  it('upgrades only the matching technician and returns it', async () => {
    const list = [tech('tech_a', legacy5555), tech('tech_b', oldCount7777, true), tech('tech_c', '3333')];
    const r = row({ admin_pin: current4821, technicians: list });
    await offlineDb.settings.put(r);
    const result = await loginWithPin(r, '7777');
    expect(result).toMatchObject({ success: true, role: 'TECH', technician: { id: 'tech_b' } });
    const stored = (await offlineDb.settings.get('workshop_default'))!.technicians;
    expect(stored.map((t) => t.pin)).toEqual([legacy5555, await hashPin('7777'), '3333']);
  });

  it('does not rewrite a 600000-iteration value with another salt', async () => {
    const otherSalt = form(600000, 'otra_sal', pbkdf2('1357', 'otra_sal', 600000));
    await offlineDb.settings.put(row({ admin_pin: otherSalt }));
    expect((await loginWithPin(row({ admin_pin: otherSalt }), '1357')).role).toBe('ADMIN');
    expect((await offlineDb.settings.get('workshop_default'))!.admin_pin).toBe(otherSalt);
  });

  it('still succeeds when the upgrade cannot be written', async () => {
    const spy = vi.spyOn(offlineDb.settings, 'update').mockRejectedValue(new Error('disco lleno'));
    expect(await loginWithPin(row({ admin_pin: '2468' }), '2468')).toEqual({ success: true, role: 'ADMIN' });
    spy.mockRestore();
  });
});

describe('lockout', () => {
  it('pauses 0/0/0/5/15/30/60/300 s and keeps counting after a pause ends', () => {
    vi.useFakeTimers();
    vi.setSystemTime(1_000_000);
    const pauses: number[] = [];
    for (let i = 0; i < 9; i++) {
      const info = recordPinFailure();
      pauses.push(info.remainingSeconds);
      expect(info.isLocked).toBe(info.remainingSeconds > 0);
      expect(readPinLockout()).toEqual(info);
      vi.advanceTimersByTime(info.remainingSeconds * 1000);
      expect(readPinLockout()).toEqual({ isLocked: false, remainingSeconds: 0, attempts: i + 1 });
    }
    expect(pauses).toEqual([0, 0, 0, 5, 15, 30, 60, 300, 300]);
    clearPinLockout();
    expect(readPinLockout()).toEqual({ isLocked: false, remainingSeconds: 0, attempts: 0 });
  });

  it('rounds the remaining time up to whole seconds', () => {
    vi.useFakeTimers();
    vi.setSystemTime(0);
    for (let i = 0; i < 4; i++) recordPinFailure();
    vi.advanceTimersByTime(3_200);
    expect(readPinLockout()).toEqual({ isLocked: true, remainingSeconds: 2, attempts: 4 });
    vi.advanceTimersByTime(1_799);
    expect(readPinLockout().remainingSeconds).toBe(1);
  });

  it('never pauses longer than the longest pause, even when the clock was set back', () => {
    vi.useFakeTimers();
    vi.setSystemTime(5_000_000_000);
    for (let i = 0; i < 8; i++) recordPinFailure();
    vi.setSystemTime(5_000_000_000 - 3 * 86_400_000);
    expect(readPinLockout()).toEqual({ isLocked: true, remainingSeconds: 300, attempts: 8 });
    vi.advanceTimersByTime(100_000);
    expect(readPinLockout()).toEqual({ isLocked: true, remainingSeconds: 200, attempts: 8 });
    vi.advanceTimersByTime(200_000);
    expect(readPinLockout()).toEqual({ isLocked: false, remainingSeconds: 0, attempts: 8 });
    localStorage.setItem(PIN_LOCKOUT_KEY, JSON.stringify({ attempts: 9, lockedUntil: Date.now() + 1e12, lastFailedAt: 0 }));
    expect(readPinLockout()).toEqual({ isLocked: true, remainingSeconds: 300, attempts: 9 });
  });

  it.each([
    ['unreadable JSON', 'no es json{'],
    ['a non-object', '42'],
    ['non-numeric fields', '{"attempts":"tres","lockedUntil":"mañana"}'],
  ])('treats %s as nothing stored', (_name, text) => {
    localStorage.setItem(PIN_LOCKOUT_KEY, text);
    expect(readPinLockout()).toEqual({ isLocked: false, remainingSeconds: 0, attempts: 0 });
    expect(recordPinFailure().attempts).toBe(1);
  });

  it('stores and enforces nothing without a working storage', () => {
    const full = { getItem: () => null, setItem: () => { throw new Error('QuotaExceededError'); }, removeItem() {} };
    for (const storage of [undefined, full]) {
      vi.stubGlobal('localStorage', storage);
      for (let i = 0; i < 5; i++) expect(recordPinFailure()).toEqual({ isLocked: false, remainingSeconds: 0, attempts: 1 });
      expect(readPinLockout().isLocked).toBe(false);
      expect(() => clearPinLockout()).not.toThrow();
    }
  });
});

describe('isInitialSetupNeeded', () => {
  it.each<[string, string | null, WorkshopSettings | null, boolean]>([
    ['mirror flag, no row', 'true', null, false],
    ['other mirror value, no row', 'yes', null, true],
    ['no row', null, null, true],
    ['row flag set', null, row({ is_initial_setup_completed: true }), false],
    ['empty admin PIN', null, row({ admin_pin: '' }), true],
    ['three characters', null, row({ admin_pin: '123' }), true],
    ['short after trimming', null, row({ admin_pin: ' 12 ' }), true],
    ['first placeholder', null, row({ admin_pin: '1234' }), true],
    ['second placeholder', null, row({ admin_pin: '0000' }), true],
    ['real plain PIN', null, row({ admin_pin: '5678' }), false],
    ['hashed PIN', null, row({ admin_pin: 'pbkdf2:v1:600000:x:ab' }), false],
    ['a number instead of a PIN text', null, row({ admin_pin: 56789 as unknown as string }), true],
  ])('%s', (_name, flag, settings, expected) => {
    if (flag !== null) localStorage.setItem('quintavelloro_initial_setup_completed', flag);
    expect(isInitialSetupNeeded(settings)).toBe(expected);
  });

  it('decides from the row alone when storage is missing', () => {
    vi.stubGlobal('localStorage', undefined);
    expect(isInitialSetupNeeded(row({ admin_pin: '' }))).toBe(true);
  });
});

describe('completeInitialSetup', () => {
  const earlier = [tech('tech_old', '1111')];

  it('stores a hashed administrator PIN, replaces the technicians and writes the mirror', async () => {
    await offlineDb.settings.put(row({ tech_pin: '9999', technicians: earlier, name: 'Guardado' }));
    const saved = await completeInitialSetup(row({ name: 'Pasado' }), ' 2468 ', '  Taller Norte ', ' Ana ', ' 1357 ');
    const stored = (await offlineDb.settings.get('workshop_default'))!;
    expect(stored).toEqual(saved);
    expect(stored).toMatchObject({ name: 'Taller Norte', is_initial_setup_completed: true, pin_lock_enabled: true });
    expect('tech_pin' in stored).toBe(false);
    expect(stored.admin_pin).toBe(await hashPin('2468'));
    expect(stored.technicians).toHaveLength(1);
    expect(stored.technicians[0]).toMatchObject({ name: 'Ana', active: true, role: 'TECH' });
    expect(stored.technicians[0].id).toMatch(/^tech_\d+$/);
    expect(await verifyPin('1357', stored.technicians[0].pin)).toBe(true);
    expect(localStorage.getItem('quintavelloro_initial_setup_completed')).toBe('true');
    expect(localStorage.getItem('quintavelloro_workshop_name')).toBe('Taller Norte');
    expect(localStorage.getItem('quintavelloro_admin_pin')).toBe(stored.admin_pin);
    expect(JSON.parse(localStorage.getItem('quintavelloro_technicians')!)).toEqual(stored.technicians);
    expect(await offlineDb.sync_queue.count()).toBe(0);
  });

  it('keeps earlier technicians and names when only part is given', async () => {
    await offlineDb.settings.put(row({ technicians: earlier, name: 'Guardado' }));
    const saved = await completeInitialSetup(row(), '2468', '   ', 'Ana', '');
    expect(saved.name).toBe('Guardado');
    expect(saved.technicians).toEqual(earlier);
    expect(localStorage.getItem('quintavelloro_technicians')).toBeNull();
  });

  it('falls back to the row passed in, then to the default name', async () => {
    const saved = await completeInitialSetup(row({ name: '' }), '2468', '', null, null);
    expect(saved.name).toBe('QUINTAVELLORO Lab');
    expect(saved.technicians).toEqual([]);
  });

  it('lets a failed write reach the caller', async () => {
    const spy = vi.spyOn(offlineDb.settings, 'put').mockRejectedValue(new Error('sin espacio'));
    await expect(completeInitialSetup(row(), '2468', 'Taller', null, null)).rejects.toThrow('sin espacio');
    spy.mockRestore();
    expect(localStorage.getItem('quintavelloro_initial_setup_completed')).toBeNull();
  });
});
