// Full-window PIN pad that stands over the interface while it is locked.
import { Delete, KeyRound, Lock, LockOpen } from 'lucide-react';
import { useEffect } from 'react';
import type { UserRole, WorkshopSettings } from '../store/types';
import { technicianAccounts } from './pinSecurity';
import { MAX_PIN_DIGITS, MIN_PIN_DIGITS, usePinEntry } from './usePinEntry';

export interface PinLockScreenProps {
  settings: WorkshopSettings;
  onUnlock: (role: UserRole) => void;
}

const KEYPAD_DIGITS = ['1', '2', '3', '4', '5', '6', '7', '8', '9'];

function isEditable(target: EventTarget | null): boolean {
  const el = target as HTMLElement | null;
  return !!el && (el.isContentEditable || ['INPUT', 'TEXTAREA', 'SELECT'].includes(el.tagName));
}

export function PinLockScreen({ settings, onUnlock }: PinLockScreenProps) {
  const pin = usePinEntry(settings, onUnlock);
  const paused = pin.lockout.isLocked;

  useEffect(() => {
    // Keys typed while locked belong to the pad, not to a field left focused underneath.
    if (isEditable(document.activeElement)) (document.activeElement as HTMLElement).blur();
  }, []);

  useEffect(() => {
    const onKeyDown = (event: KeyboardEvent) => {
      if (paused || isEditable(event.target)) return;
      if (/^[0-9]$/.test(event.key)) pin.addDigit(event.key);
      else if (event.key === 'Backspace') pin.removeDigit();
      else if (event.key === 'Escape') pin.clearEntry();
      else if (event.key === 'Enter') pin.submit();
      else return;
      event.preventDefault();
    };
    window.addEventListener('keydown', onKeyDown);
    return () => window.removeEventListener('keydown', onKeyDown);
  }, [paused, pin.addDigit, pin.removeDigit, pin.clearEntry, pin.submit]);

  const technicians = technicianAccounts(settings);
  const title = (settings.name || 'QUINTAVELLORO FIX').toUpperCase();
  const keyClass =
    'h-14 rounded-xl short:h-10 bg-slate-800/80 text-xl font-semibold text-slate-100 transition hover:bg-slate-700 active:scale-95 disabled:cursor-not-allowed disabled:opacity-40';

  return (
    <div data-testid="lock-screen-container"
      className="fixed inset-0 z-50 flex select-none overflow-y-auto bg-graphite-950/90 p-4 backdrop-blur-xl short:p-2">
      {/* Auto margins centre the card while it fits and let the layer scroll to its top when it does not. */}
      <div className="m-auto w-full max-w-sm rounded-3xl border border-slate-700/60 bg-graphite-900 p-6 text-slate-100 shadow-2xl short:p-5">
        <div className="relative mx-auto mb-4 flex h-16 w-16 short:mb-2 short:h-12 short:w-12 items-center justify-center rounded-2xl bg-gradient-to-br from-blue-600 to-indigo-700">
          {pin.grantedRole
            ? <LockOpen className="h-8 w-8 animate-bounce text-white" aria-hidden="true" />
            : <Lock className="h-8 w-8 text-white" aria-hidden="true" />}
          <span className="absolute -bottom-1 -right-1 rounded-full bg-amber-500 p-1">
            <KeyRound className="h-3 w-3 text-slate-900" aria-hidden="true" />
          </span>
        </div>
        <h1 className="text-center text-lg font-bold tracking-wide">{title}</h1>
        <p className="mt-1 text-center text-xs text-slate-400">Ingresa tu PIN numérico de acceso (4 - 6 dígitos)</p>

        <div data-testid="accounts-indicator" className="mt-4 rounded-xl border border-slate-700/60 bg-graphite-950 p-3">
          <p className="mb-2 text-[11px] font-semibold uppercase tracking-wider text-slate-400">Cuentas Disponibles en esta Terminal</p>
          {/* A long staff list scrolls inside the panel so the keypad stays in view. */}
          <div className="flex max-h-24 flex-wrap gap-1.5 overflow-y-auto">
            <span data-testid="account-badge-admin" title="Cuenta con privilegios completos de configuración y finanzas"
              className="rounded-full bg-blue-500/20 px-2 py-0.5 text-xs font-medium text-blue-300">Administrador</span>
            {technicians.length > 0
              ? technicians.map((t) => (
                <span key={t.id} data-testid={`account-badge-tech-${t.id}`} title="Cuenta de técnico de taller"
                  className={`rounded-full px-2 py-0.5 text-xs font-medium ${t.active === false ? 'bg-slate-700/50 text-slate-500 line-through' : 'bg-emerald-500/20 text-emerald-300'}`}>
                  {t.name}
                </span>
              ))
              : settings.tech_pin
                ? <span data-testid="account-badge-tech-base" className="rounded-full bg-emerald-500/20 px-2 py-0.5 text-xs font-medium text-emerald-300">Técnico Base</span>
                : <span className="text-xs text-slate-500">(Sin técnicos registrados)</span>}
          </div>
        </div>

        {pin.grantedRole && (
          <p className="mt-3 text-center text-sm font-semibold text-emerald-400">
            Acceso concedido como {pin.grantedRole === 'ADMIN' ? 'Administrador' : 'Técnico'}
          </p>
        )}

        <div data-testid="pin-display-container"
          className={`mx-auto mt-4 flex w-fit gap-3 rounded-xl border px-4 py-3 short:mt-2 short:py-2 ${pin.shaking ? 'animate-bounce border-rose-500' : 'border-transparent'}`}>
          {Array.from({ length: MAX_PIN_DIGITS }, (_, i) => (
            <span key={i} data-testid={`pin-dot-${i}`} data-filled={pin.entry.length > i}
              className={`h-3.5 w-3.5 rounded-full border ${pin.entry.length > i ? 'border-blue-400 bg-blue-400' : 'border-slate-500'}`} />
          ))}
        </div>

        {paused ? (
          <div data-testid="pin-lockout-banner" role="alert" className="mt-3 rounded-xl border border-amber-500/50 bg-amber-500/10 p-3 text-center text-amber-300">
            <p className="text-sm font-semibold">Pausa de Seguridad Activa</p>
            <p className="text-xs">Espere {pin.lockout.remainingSeconds}s para reintentar.</p>
          </div>
        ) : pin.message && (
          <p data-testid="pin-error-message" role="alert" className="mt-3 text-center text-sm text-rose-400">{pin.message}</p>
        )}

        <div className="mt-4 grid grid-cols-3 gap-2">
          {KEYPAD_DIGITS.map((d) => (
            <button key={d} type="button" data-testid={`keypad-${d}`} disabled={paused} onClick={() => pin.addDigit(d)} className={keyClass}>{d}</button>
          ))}
          <button type="button" data-testid="keypad-clear" disabled={paused} onClick={pin.clearEntry} className={`${keyClass} text-sm`}>Borrar</button>
          <button type="button" data-testid="keypad-0" disabled={paused} onClick={() => pin.addDigit('0')} className={keyClass}>0</button>
          <button type="button" data-testid="keypad-backspace" title="Eliminar último dígito" disabled={paused} onClick={pin.removeDigit}
            className={`${keyClass} flex items-center justify-center`}>
            <Delete className="h-5 w-5" aria-hidden="true" />
          </button>
        </div>
        <button type="button" data-testid="keypad-submit" disabled={paused || pin.entry.length < MIN_PIN_DIGITS} onClick={pin.submit}
          className="mt-3 w-full rounded-xl bg-blue-600 py-3 text-sm font-semibold text-white hover:bg-blue-500 disabled:cursor-not-allowed disabled:opacity-40">
          Desbloquear Terminal
        </button>
        <div className="mt-4 flex justify-between text-[11px] text-slate-500">
          <span>PIN Admin (Total)</span>
          <span>PIN Técnico (Restringido)</span>
        </div>
      </div>
    </div>
  );
}
