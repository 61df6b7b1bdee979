// The lock screen's entry and verification logic. Every digit from the fourth on hands the entry
// so far to the judge (pinJudge.ts), which checks entries one at a time in typing order, counts
// each failure before the next check, and checks nothing while a pause is on. A failure empties
// the entry 500 ms after it arrives. A success hands its role over 300 ms later, but only when no
// longer or repeated entry was handed to the judge after it: so the account of the entry as
// finally typed decides, and the root receives exactly one role.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { UserRole, WorkshopSettings } from '../store/types';
import { createPinJudge } from './pinJudge';
import { MSG_WRONG_PIN, loginWithPin, readPinLockout, type PinLockoutInfo } from './pinSecurity';

export const MAX_PIN_DIGITS = 6;
export const MIN_PIN_DIGITS = 4;
const HAND_OVER_DELAY_MS = 300;
const FAILURE_RESET_DELAY_MS = 500;
const COUNTDOWN_TICK_MS = 1000;

const pauseOnMessage = (seconds: number) =>
  `Acceso pausado por seguridad. Espere ${seconds} segundos antes de intentar nuevamente.`;
const pauseStartedMessage = (seconds: number) =>
  `Demasiados intentos fallidos. Por seguridad, espere ${seconds} segundos antes de volver a intentar.`;

export interface PinEntry {
  entry: string;
  message: string | null;
  shaking: boolean;
  grantedRole: UserRole | null;
  lockout: PinLockoutInfo;
  addDigit: (digit: string) => void;
  removeDigit: () => void;
  clearEntry: () => void;
  submit: () => void;
}

export function usePinEntry(settings: WorkshopSettings, onUnlock: (role: UserRole) => void): PinEntry {
  const [entry, setEntryState] = useState('');
  const [message, setMessage] = useState<string | null>(null);
  const [shaking, setShaking] = useState(false);
  const [grantedRole, setGrantedRole] = useState<UserRole | null>(null);
  const [lockout, setLockoutState] = useState<PinLockoutInfo>(readPinLockout);

  // Keyboard and timers act on the latest values, not on those of an earlier render.
  const entryRef = useRef('');
  const lockoutRef = useRef(lockout);
  const latestVerification = useRef(0);
  const handedOver = useRef(false);
  const mounted = useRef(true);
  const settingsRef = useRef(settings);
  const onUnlockRef = useRef(onUnlock);
  settingsRef.current = settings;
  onUnlockRef.current = onUnlock;

  useEffect(() => {
    mounted.current = true;
    return () => { mounted.current = false; };
  }, []);

  const setEntry = (value: string) => {
    entryRef.current = value;
    setEntryState(value);
  };
  const setLockout = (info: PinLockoutInfo) => {
    lockoutRef.current = info;
    setLockoutState(info);
  };

  const [judge] = useState(() => createPinJudge(
    (pin) => loginWithPin(settingsRef.current, pin),
    () => !mounted.current || handedOver.current,
  ));

  const verify = useCallback(async (pin: string) => {
    const id = ++latestVerification.current;
    const verdict = await judge.judge(pin, () => {
      setMessage(null);
      setGrantedRole(null);
    });
    if (!mounted.current || handedOver.current) return;

    switch (verdict.kind) {
      case 'dropped':
        return;
      case 'paused':
        setLockout(verdict.lockout);
        setMessage(pauseOnMessage(verdict.lockout.remainingSeconds));
        setEntry('');
        return;
      case 'granted': {
        const role = verdict.role;
        setLockout({ isLocked: false, remainingSeconds: 0, attempts: 0 });
        if (id !== latestVerification.current) return;
        setGrantedRole(role);
        setTimeout(() => {
          if (id !== latestVerification.current || handedOver.current || !mounted.current) return;
          handedOver.current = true;
          onUnlockRef.current(role);
        }, HAND_OVER_DELAY_MS);
        return;
      }
      case 'refused': {
        const info = verdict.lockout;
        setLockout(info);
        setShaking(true);
        setMessage(info.isLocked ? pauseStartedMessage(info.remainingSeconds) : verdict.error || MSG_WRONG_PIN);
        setTimeout(() => {
          if (!mounted.current) return;
          setShaking(false);
          setEntry('');
        }, FAILURE_RESET_DELAY_MS);
      }
    }
  }, [judge]);

  const addDigit = useCallback((digit: string) => {
    if (lockoutRef.current.isLocked || entryRef.current.length >= MAX_PIN_DIGITS) return;
    const next = entryRef.current + digit;
    setEntry(next);
    setMessage(null);
    if (next.length >= MIN_PIN_DIGITS) void verify(next);
  }, [verify]);

  const removeDigit = useCallback(() => {
    if (lockoutRef.current.isLocked) return;
    setEntry(entryRef.current.slice(0, -1));
    setMessage(null);
  }, []);

  const clearEntry = useCallback(() => {
    if (lockoutRef.current.isLocked) return;
    setEntry('');
    setMessage(null);
  }, []);

  const submit = useCallback(() => {
    if (lockoutRef.current.isLocked || entryRef.current.length < MIN_PIN_DIGITS) return;
    void verify(entryRef.current);
  }, [verify]);

  const counting = lockout.isLocked && lockout.remainingSeconds > 0;
  useEffect(() => {
    if (!counting) return;
    const timer = setInterval(() => {
      const fresh = readPinLockout();
      if (!fresh.isLocked) {
        setLockout({ isLocked: false, remainingSeconds: 0, attempts: fresh.attempts });
        setMessage(null);
      } else {
        setLockout(fresh);
      }
    }, COUNTDOWN_TICK_MS);
    return () => clearInterval(timer);
  }, [counting]);

  return { entry, message, shaking, grantedRole, lockout, addDigit, removeDigit, clearEntry, submit };
}
