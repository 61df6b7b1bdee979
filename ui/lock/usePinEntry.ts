// The lock screen's entry and verification logic. Every digit from the fourth on starts a
// verification of the entry so far; verifications may overlap. Each failure counts and empties
// the entry 500 ms after it arrives. A success hands its role over 300 ms later, but only when
// no verification of a longer or repeated entry was started after it: so the account of the
// entry as finally typed decides, and the root receives exactly one role. A failure of a shorter
// entry that arrives after a later entry's success is not counted: that success cleared the count.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { UserRole, WorkshopSettings } from '../store/types';
import {
  MSG_WRONG_PIN,
  clearPinLockout,
  loginWithPin,
  readPinLockout,
  recordPinFailure,
  type PinLockoutInfo,
  type PinLoginResult,
} from './pinSecurity';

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
  const grantedVerification = useRef(0);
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

  const verify = useCallback(async (pin: string) => {
    const current = readPinLockout();
    if (current.isLocked) {
      setLockout(current);
      setMessage(pauseOnMessage(current.remainingSeconds));
      setEntry('');
      return;
    }
    const id = ++latestVerification.current;
    setMessage(null);
    setGrantedRole(null);
    // A login that fails unexpectedly counts as a refusal, so it still counts towards the pause.
    const result: PinLoginResult = await loginWithPin(settingsRef.current, pin)
      .catch(() => ({ success: false, error: MSG_WRONG_PIN }));
    if (!mounted.current || handedOver.current) return;

    if (result.success && result.role) {
      const role = result.role;
      clearPinLockout();
      setLockout({ isLocked: false, remainingSeconds: 0, attempts: 0 });
      if (id !== latestVerification.current) return;
      grantedVerification.current = id;
      setGrantedRole(role);
      setTimeout(() => {
        if (id !== latestVerification.current || handedOver.current || !mounted.current) return;
        handedOver.current = true;
        onUnlockRef.current(role);
      }, HAND_OVER_DELAY_MS);
      return;
    }

    if (id < grantedVerification.current) return;
    const info = recordPinFailure();
    setLockout(info);
    setShaking(true);
    setMessage(info.isLocked ? pauseStartedMessage(info.remainingSeconds) : result.error || MSG_WRONG_PIN);
    setTimeout(() => {
      if (!mounted.current) return;
      setShaking(false);
      setEntry('');
    }, FAILURE_RESET_DELAY_MS);
  }, []);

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
