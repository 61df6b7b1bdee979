// Judges PIN entries one at a time, in the order they were typed, so that every failure is
// counted before the next entry is judged and the pause it starts holds for every later entry.
//
// An entry typed while another is being judged waits its turn. Before each check the stored
// lockout is read again: while a pause is on, the entry is not checked (so the entries still
// waiting when a failure starts a pause are all refused unchecked, a correct PIN among them).
import type { UserRole } from '../store/types';
import { MSG_WRONG_PIN, type PinLoginResult } from './pinSecurity';
import { clearPinLockout, readPinLockout, recordPinFailure, type PinLockoutInfo } from './pinLockout';

export type PinVerdict =
  /** The screen was closed before its check began. */
  | { kind: 'dropped' }
  /** Not checked: a pause is on. */
  | { kind: 'paused'; lockout: PinLockoutInfo }
  | { kind: 'granted'; role: UserRole }
  /** Checked and refused; the failure is already counted in `lockout`. */
  | { kind: 'refused'; lockout: PinLockoutInfo; error: string };

export interface PinJudge {
  /** Hands an entry over for judging; `onCheckStart` runs just before its check begins. */
  judge(pin: string, onCheckStart?: () => void): Promise<PinVerdict>;
}

interface Waiting {
  pin: string;
  onCheckStart?: () => void;
  settle: (verdict: PinVerdict) => void;
}

/** `login` checks one entry against the accounts; `isClosed` says the screen no longer wants answers. */
export function createPinJudge(login: (pin: string) => Promise<PinLoginResult>, isClosed: () => boolean = () => false): PinJudge {
  const waiting: Waiting[] = [];
  let judging = false;

  async function check(pin: string, onCheckStart?: () => void): Promise<PinVerdict> {
    const lockout = readPinLockout();
    if (lockout.isLocked) return { kind: 'paused', lockout };
    onCheckStart?.();
    // A login that fails unexpectedly counts as a refusal, so it still counts towards the pause.
    const result = await login(pin).catch((): PinLoginResult => ({ success: false, error: MSG_WRONG_PIN }));
    if (result.success && result.role) {
      clearPinLockout();
      return { kind: 'granted', role: result.role };
    }
    // Counted at once, in the same step as the check's end: the next entry sees this failure.
    return { kind: 'refused', lockout: recordPinFailure(), error: result.error || MSG_WRONG_PIN };
  }

  async function judgeWaiting(): Promise<void> {
    judging = true;
    try {
      for (let next = waiting.shift(); next; next = waiting.shift()) {
        next.settle(isClosed() ? { kind: 'dropped' }
          : await check(next.pin, next.onCheckStart).catch((): PinVerdict => ({ kind: 'dropped' })));
      }
    } finally {
      judging = false;
    }
  }

  return {
    judge(pin, onCheckStart) {
      return new Promise<PinVerdict>((settle) => {
        waiting.push({ pin, onCheckStart, settle });
        if (!judging) void judgeWaiting();
      });
    },
  };
}
