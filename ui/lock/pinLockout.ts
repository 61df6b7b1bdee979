// The terminal-wide lockout after consecutive failed PIN attempts, kept in local storage
// so that it survives a restart. Only a successful login clears it; time alone never
// lowers the count. Each function reads and writes storage in one synchronous step.
import { storageAvailable, storageGet, storageRemove, storageSet } from '../store/safeStorage';

export const PIN_LOCKOUT_KEY = 'quintavelloro_pin_lockout_state';

/** Stored as JSON under PIN_LOCKOUT_KEY. */
export interface PinLockoutState {
  attempts: number;
  /** Epoch ms of the end of the current pause; 0 = none. */
  lockedUntil: number;
  lastFailedAt: number;
}

export interface PinLockoutInfo {
  isLocked: boolean;
  remainingSeconds: number;
  attempts: number;
}

const NO_PAUSE: PinLockoutInfo = { isLocked: false, remainingSeconds: 0, attempts: 0 };

/** Seconds of pause after that many consecutive failures. */
export function lockoutDelaySeconds(attempts: number): number {
  if (attempts <= 3) return 0;
  if (attempts === 4) return 5;
  if (attempts === 5) return 15;
  if (attempts === 6) return 30;
  if (attempts === 7) return 60;
  return 300;
}

const LONGEST_PAUSE_SECONDS = lockoutDelaySeconds(Number.MAX_SAFE_INTEGER);

function numberOrZero(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

function readStoredState(): PinLockoutState | null {
  const text = storageGet(PIN_LOCKOUT_KEY);
  if (text === null) return null;
  try {
    const parsed: unknown = JSON.parse(text);
    if (!parsed || typeof parsed !== 'object') return null;
    const state = parsed as Record<string, unknown>;
    return {
      attempts: numberOrZero(state.attempts),
      lockedUntil: numberOrZero(state.lockedUntil),
      lastFailedAt: numberOrZero(state.lastFailedAt),
    };
  } catch {
    return null;
  }
}

export function readPinLockout(): PinLockoutInfo {
  const state = readStoredState();
  if (!state) return { ...NO_PAUSE };
  const now = Date.now();
  if (state.lockedUntil > now) {
    // No pause outlasts the longest one: a clock set back after a failure (or a damaged value)
    // must not keep the terminal locked for days. The shortened end is stored so it counts down.
    const longest = now + LONGEST_PAUSE_SECONDS * 1000;
    if (state.lockedUntil > longest) {
      state.lockedUntil = longest;
      storageSet(PIN_LOCKOUT_KEY, JSON.stringify({ attempts: state.attempts, lockedUntil: longest, lastFailedAt: state.lastFailedAt }));
    }
    return { isLocked: true, remainingSeconds: Math.ceil((state.lockedUntil - now) / 1000), attempts: state.attempts };
  }
  return { isLocked: false, remainingSeconds: 0, attempts: state.attempts };
}

export function recordPinFailure(): PinLockoutInfo {
  const notStored: PinLockoutInfo = { isLocked: false, remainingSeconds: 0, attempts: 1 };
  if (!storageAvailable()) return notStored;
  const attempts = (readStoredState()?.attempts ?? 0) + 1;
  const pause = lockoutDelaySeconds(attempts);
  const now = Date.now();
  const state: PinLockoutState = { attempts, lockedUntil: pause > 0 ? now + pause * 1000 : 0, lastFailedAt: now };
  if (!storageSet(PIN_LOCKOUT_KEY, JSON.stringify(state))) return notStored;
  return { isLocked: pause > 0, remainingSeconds: pause, attempts };
}

export function clearPinLockout(): void {
  storageRemove(PIN_LOCKOUT_KEY);
}
