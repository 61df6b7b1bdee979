// Access control at the top of the workshop tab: administrator and base technician PINs, a short
// list of technician accounts, the PIN lock switch, and its own save. It works on the dialog's
// working copy; a stored PIN is never shown, only a fixed mask that is no PIN.
import { KeyRound, ShieldCheck, Trash2 } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { technicianAccounts } from '../lock/pinSecurity';
import { PLACEHOLDER_PINS } from '../store/placeholderPins';
import type { WorkshopSettings } from '../store/types';
import { keepPinDigits, pinEditsProblem, PIN_MAX_DIGITS, type PinEdits } from './pinFields';
import { inputClass, labelClass, primaryButton } from './styles';
import { addSectionTechnician, initials, TECHNICIAN_LIMIT, TECHNICIAN_NAME_MAX } from './technicianAccounts';

export interface AccessControlSectionProps {
  settings: WorkshopSettings;
  pinEdits: PinEdits;
  onPinEdits: (edits: PinEdits) => void;
  /** A change of the working copy only (lock switch, removal). */
  onCopyChange: (row: WorkshopSettings) => void;
  /** Writes a row of the copy (typed PINs hashed) and answers what was written. */
  saveRow: (row: WorkshopSettings) => Promise<WorkshopSettings>;
  onSaved: (row: WorkshopSettings) => void;
}

/** What an untouched field shows over a stored PIN: four mask characters, none of them a digit. */
export const STORED_PIN_MASK = '••••';
const CONFIRMATION_MS = 3000;

function failureText(error: unknown, fallback: string): string {
  return (error instanceof Error && error.message) || fallback;
}

export function AccessControlSection({ settings, pinEdits, onPinEdits, onCopyChange, saveRow, onSaved }: AccessControlSectionProps) {
  const [newName, setNewName] = useState('');
  const [newPin, setNewPin] = useState('');
  const [addMessage, setAddMessage] = useState<string | null>(null);
  const [confirmation, setConfirmation] = useState<string | null>(null);
  const [busy, setBusy] = useState(false);
  const timer = useRef<number | undefined>(undefined);
  useEffect(() => () => window.clearTimeout(timer.current), []);
  const technicians = technicianAccounts(settings);
  const full = technicians.length >= TECHNICIAN_LIMIT;

  const confirm = (text: string) => {
    setConfirmation(text);
    window.clearTimeout(timer.current);
    timer.current = window.setTimeout(() => setConfirmation(null), CONFIRMATION_MS);
  };

  const pinValue = (field: keyof PinEdits, stored: string | undefined) =>
    pinEdits[field] ?? (stored ? STORED_PIN_MASK : '');
  const editPin = (field: keyof PinEdits, text: string) => onPinEdits({ ...pinEdits, [field]: keepPinDigits(text) });

  const add = async () => {
    setAddMessage(null);
    // A PIN typed into the fields above counts as the one it will replace.
    const basePins = { admin_pin: pinEdits.admin ?? settings.admin_pin, tech_pin: pinEdits.tech ?? settings.tech_pin };
    const change = await addSectionTechnician(technicians, newName, newPin, basePins);
    if ('error' in change) {
      setAddMessage(change.error);
      return;
    }
    setBusy(true);
    try {
      const written = await saveRow({ ...settings, technicians: change.list, pin_lock_enabled: true });
      setNewName('');
      setNewPin('');
      onSaved(written);
      confirm(change.message);
    } catch (error) {
      setAddMessage(failureText(error, 'Error al agregar técnico.'));
    } finally {
      setBusy(false);
    }
  };

  const remove = (id: string) => onCopyChange({ ...settings, technicians: technicians.filter((t) => t.id !== id) });

  const savePins = async (event: FormEvent) => {
    event.preventDefault();
    setAddMessage(null);
    const problem = pinEditsProblem(pinEdits);
    if (problem) {
      setAddMessage(problem);
      return;
    }
    setBusy(true);
    try {
      onSaved(await saveRow(settings));
      confirm('¡PINs actualizados correctamente!');
    } catch (error) {
      setAddMessage(failureText(error, 'Error al guardar los PINs.'));
    } finally {
      setBusy(false);
    }
  };

  const pinInput = (field: keyof PinEdits, id: string, testId: string, label: string, stored: string | undefined, placeholder: string) => (
    <label className={labelClass} htmlFor={id}>
      {label}
      <input id={id} data-testid={testId} type="password" inputMode="numeric" autoComplete="off" maxLength={PIN_MAX_DIGITS}
        placeholder={placeholder} value={pinValue(field, stored)} onFocus={(e) => e.currentTarget.select()}
        onChange={(e) => editPin(field, e.target.value)} className={`${inputClass} font-mono tracking-widest`} />
      <span className="mt-1 block text-[11px] text-slate-500">4 a 6 dígitos numéricos</span>
    </label>
  );

  return (
    <form data-testid="access-control-section" onSubmit={(e) => void savePins(e)} className="rounded-xl border border-blue-500/30 bg-blue-500/5 p-4">
      <div className="mb-2 flex flex-wrap items-center gap-2">
        <ShieldCheck className="h-5 w-5 text-blue-300" aria-hidden="true" />
        <h3 className="text-sm font-semibold">Control de Acceso, PINs &amp; Gestión de Técnicos</h3>
        <span className="rounded bg-amber-500/20 px-1.5 py-0.5 text-[10px] font-bold text-amber-300">Solo Administrador</span>
      </div>
      <p className="mb-4 text-xs text-slate-400">
        El PIN de Administrador concede acceso total a finanzas, arqueos y configuración. Puedes crear cuentas de técnicos adicionales con su propio PIN para registrar a cada miembro de tu taller.
      </p>
      <div className="grid gap-3 sm:grid-cols-2">
        {pinInput('admin', 'admin-pin-input', 'admin-pin-setting', 'PIN Maestro de Administrador (Acceso Total)', settings.admin_pin, PLACEHOLDER_PINS[0])}
        {pinInput('tech', 'tech-pin-input', 'tech-pin-setting', 'PIN Base de Técnico Mostrador (Acceso Restringido)', settings.tech_pin, PLACEHOLDER_PINS[1])}
      </div>

      <div className="mt-5 flex items-center gap-2">
        <KeyRound className="h-4 w-4 text-emerald-300" aria-hidden="true" />
        <h4 className="text-sm font-semibold">Cuentas de Técnicos Adicionales</h4>
        <span data-testid="section-technician-count" className="rounded bg-slate-700 px-1.5 py-0.5 text-[10px] text-slate-200">
          {technicians.length} técnicos registrados
        </span>
      </div>
      {addMessage && <p data-testid="access-control-message" role="alert" className="mt-2 text-sm text-rose-300">{addMessage}</p>}
      <div className="mt-2 flex flex-wrap gap-2">
        <input aria-label="Nombre del Técnico" placeholder="Nombre del Técnico (Ej. Luis Romero)" value={newName} disabled={full} maxLength={TECHNICIAN_NAME_MAX}
          onChange={(e) => setNewName(e.target.value)} data-testid="section-tech-name-input" className={`${inputClass} mt-0 min-w-40 flex-1`} />
        <input aria-label="PIN del Técnico" type="password" inputMode="numeric" autoComplete="off" maxLength={PIN_MAX_DIGITS}
          placeholder="PIN (4-6 dígitos)" value={newPin} disabled={full} data-testid="section-tech-pin-input"
          onChange={(e) => setNewPin(keepPinDigits(e.target.value))} className={`${inputClass} mt-0 w-40`} />
        <button type="button" disabled={full || busy || !newName.trim() || !newPin.trim()} onClick={() => void add()}
          data-testid="section-add-tech-btn" className={primaryButton}>
          Añadir
        </button>
      </div>
      <ul className="mt-3 max-h-56 space-y-1.5 overflow-y-auto">
        {technicians.length === 0 && (
          <li className="text-xs text-slate-500">No hay técnicos adicionales registrados. El sistema operará con el Administrador y Técnico base.</li>
        )}
        {technicians.map((technician) => (
          <li key={technician.id} data-testid={`section-tech-${technician.id}`} className="flex items-center gap-2 rounded-lg bg-graphite-950 px-2 py-1.5 text-sm [contain-intrinsic-size:auto_2.5rem] [content-visibility:auto]">
            <span className="flex h-7 w-7 items-center justify-center rounded-md bg-blue-600/30 text-[11px] font-bold">{initials(technician.name)}</span>
            <span className="min-w-0 flex-1 truncate">{technician.name}</span>
            <span className="font-mono text-xs text-slate-500">PIN: ••••</span>
            <button type="button" title="Eliminar técnico" onClick={() => remove(technician.id)} className="rounded p-1 text-rose-300 hover:bg-rose-500/20">
              <Trash2 className="h-4 w-4" aria-hidden="true" />
            </button>
          </li>
        ))}
      </ul>

      <label className="mt-4 flex items-center gap-2 text-sm">
        <input type="checkbox" data-testid="pin-lock-toggle" checked={settings.pin_lock_enabled === true}
          onChange={(e) => onCopyChange({ ...settings, pin_lock_enabled: e.target.checked })} />
        Exigir PIN en pantalla de bloqueo al iniciar o bloquear la sesión
      </label>
      <div className="mt-4 flex items-center justify-end gap-3">
        {confirmation && <span data-testid="access-control-confirmation" className="text-sm text-emerald-300">{confirmation}</span>}
        <button type="submit" data-testid="save-pins-btn" disabled={busy} className={primaryButton}>Guardar Roles y PINs</button>
      </div>
    </form>
  );
}
