// The technician accounts tab: the accounts with switching on and off, deletion and PIN change,
// and the form that registers a new account. Every change is written at once and handed on,
// so the lock screen knows the accounts straight away.
import { AlertTriangle, CheckCircle2, KeyRound, Trash2, UserPlus } from 'lucide-react';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { technicianAccounts } from '../lock/pinSecurity';
import type { WorkshopSettings } from '../store/types';
import { PIN_MAX_DIGITS } from './pinFields';
import { writeSettingsRow } from './settingsWrite';
import { inputClass, labelClass, primaryButton, secondaryButton } from './styles';
import {
  activeCount, changeTechnicianPin, deleteQuestion, deleteTechnician, initials, isActive, registerTechnician,
  TECHNICIAN_LIMIT, TECHNICIAN_NAME_MAX, toggleTechnician, type AccountChange,
} from './technicianAccounts';

export interface TechnicianManagerProps {
  settings: WorkshopSettings;
  onSaved?: (row: WorkshopSettings) => void;
  onUpdateSettings?: (row: WorkshopSettings) => void;
  /** How a changed row is written; the settings dialog passes its own, which also stores typed PINs. */
  saveRow?: (row: WorkshopSettings) => Promise<WorkshopSettings>;
}

type Feedback = { kind: 'success' | 'error'; text: string } | null;

const SUCCESS_MS = 3000;
// One formatter for every row: building one per call is what makes long lists slow.
const localDate = new Intl.DateTimeFormat(undefined, { dateStyle: 'short' });

function registeredOn(createdAt: string): string {
  const date = new Date(createdAt);
  return Number.isNaN(date.getTime()) ? '' : localDate.format(date);
}

async function writeRow(row: WorkshopSettings): Promise<WorkshopSettings> {
  await writeSettingsRow(row);
  return row;
}

export function TechnicianManager({ settings, onSaved, onUpdateSettings, saveRow = writeRow }: TechnicianManagerProps) {
  const [feedback, setFeedback] = useState<Feedback>(null);
  const [name, setName] = useState('');
  const [pin, setPin] = useState('');
  const [editingId, setEditingId] = useState<string | null>(null);
  const [editPin, setEditPin] = useState('');
  const [busy, setBusy] = useState(false);
  const timers = useRef<number[]>([]);
  useEffect(() => () => timers.current.forEach((t) => window.clearTimeout(t)), []);
  const technicians = technicianAccounts(settings);
  const active = activeCount(technicians);

  const succeed = (text: string) => {
    setFeedback({ kind: 'success', text });
    timers.current.push(window.setTimeout(() => setFeedback(null), SUCCESS_MS));
  };

  /** Writes the change; answers whether it was stored. */
  const store = async (change: AccountChange | null, failure: string): Promise<boolean> => {
    if (!change) return false;
    if ('error' in change) {
      setFeedback({ kind: 'error', text: change.error });
      return false;
    }
    setBusy(true);
    try {
      const written = await saveRow({ ...settings, technicians: change.list });
      onUpdateSettings?.(written);
      onSaved?.(written);
      succeed(change.message);
      return true;
    } catch (error) {
      setFeedback({ kind: 'error', text: (error instanceof Error && error.message) || failure });
      return false;
    } finally {
      setBusy(false);
    }
  };

  const register = async (event: FormEvent) => {
    event.preventDefault();
    setFeedback(null);
    let change: AccountChange;
    try {
      change = await registerTechnician(technicians, name, pin, settings);
    } catch (error) {
      setFeedback({ kind: 'error', text: (error instanceof Error && error.message) || 'Error al agregar técnico.' });
      return;
    }
    if (await store(change, 'Error al agregar técnico.')) {
      setName('');
      setPin('');
    }
  };

  const toggle = (id: string) => {
    setFeedback(null);
    void store(toggleTechnician(technicians, id), 'No se pudo cambiar el estado del técnico.');
  };

  const remove = (id: string) => {
    const technician = technicians.find((t) => t.id === id);
    if (!technician || !window.confirm(deleteQuestion(technician))) return;
    setFeedback(null);
    void store(deleteTechnician(technicians, id), 'No se pudo eliminar el técnico.');
  };

  const savePin = async (id: string) => {
    setFeedback(null);
    if (await store(await changeTechnicianPin(technicians, id, editPin, settings), 'No se pudo actualizar el PIN del técnico.')) {
      setEditingId(null);
      setEditPin('');
    }
  };

  return (
    <div data-testid="technician-manager" className="space-y-5">
      {feedback && (
        <div data-testid="technicians-feedback" role={feedback.kind === 'error' ? 'alert' : 'status'}
          className={`flex items-center gap-2 rounded-lg border px-3 py-2 text-sm ${feedback.kind === 'success'
            ? 'border-emerald-500/50 bg-emerald-500/10 text-emerald-300' : 'border-rose-500/50 bg-rose-500/10 text-rose-300'}`}>
          {feedback.kind === 'success' ? <CheckCircle2 className="h-4 w-4" aria-hidden="true" /> : <AlertTriangle className="h-4 w-4" aria-hidden="true" />}
          {feedback.text}
        </div>
      )}

      <section>
        <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
          <h3 className="text-sm font-semibold">Técnicos Registrados en este Taller ({technicians.length})</h3>
          <span data-testid="technicians-active-count" className="text-xs text-slate-400">{active} activo(s) / Límite: {TECHNICIAN_LIMIT}</span>
        </div>
        {technicians.length === 0 && (
          <p className="rounded-lg border border-dashed border-slate-700 p-4 text-center text-sm text-slate-500">
            No hay técnicos adicionales registrados. Agrega técnicos a continuación.
          </p>
        )}
        <ul className="space-y-2">
          {technicians.map((technician) => {
            const on = isActive(technician);
            return (
              <li key={technician.id} data-testid={`tech-item-${technician.id}`} className="rounded-xl border border-slate-700/70 bg-graphite-950 p-3 [contain-intrinsic-size:auto_4rem] [content-visibility:auto]">
                <div className="flex flex-wrap items-center gap-3">
                  <span className={`flex h-9 w-9 items-center justify-center rounded-lg text-xs font-bold ${on ? 'bg-blue-600 text-white' : 'bg-slate-700 text-slate-400'}`}>
                    {initials(technician.name)}
                  </span>
                  <div className="min-w-0 flex-1">
                    <div className="flex flex-wrap items-center gap-2">
                      <span className="truncate font-medium">{technician.name}</span>
                      <span className={`rounded px-1.5 py-0.5 text-[10px] font-semibold ${on ? 'bg-emerald-500/20 text-emerald-300' : 'bg-slate-600/40 text-slate-400'}`}>
                        {on ? 'Activo (Ocupa plaza)' : 'Desactivado'}
                      </span>
                    </div>
                    <p className="text-xs text-slate-500">Registrado: {registeredOn(technician.created_at)}</p>
                  </div>
                  <button type="button" title="Cambiar PIN del Técnico" disabled={busy}
                    onClick={() => { setEditingId(technician.id); setEditPin(''); }}
                    className="rounded-lg p-2 text-amber-300 hover:bg-amber-500/10">
                    <KeyRound className="h-4 w-4" aria-hidden="true" />
                  </button>
                  <button type="button" data-testid={`toggle-tech-${technician.id}`} disabled={busy} onClick={() => toggle(technician.id)}
                    className="rounded-lg bg-slate-700 px-3 py-1.5 text-xs font-medium hover:bg-slate-600">
                    {on ? 'Desactivar' : 'Reactivar'}
                  </button>
                  <button type="button" data-testid={`delete-tech-${technician.id}`} title="Eliminar Técnico" disabled={busy}
                    onClick={() => remove(technician.id)} className="rounded-lg p-2 text-rose-300 hover:bg-rose-500/10">
                    <Trash2 className="h-4 w-4" aria-hidden="true" />
                  </button>
                </div>
                {editingId === technician.id && (
                  <div className="mt-3 flex flex-wrap items-center gap-2">
                    <input type="password" inputMode="numeric" autoComplete="off" maxLength={PIN_MAX_DIGITS} placeholder="Nuevo PIN" autoFocus
                      aria-label="Nuevo PIN" data-testid="edit-tech-pin-input" value={editPin} onChange={(e) => setEditPin(e.target.value)}
                      className={`${inputClass} mt-0 w-32`} />
                    <button type="button" disabled={busy} onClick={() => void savePin(technician.id)} className={primaryButton}>Guardar</button>
                    <button type="button" onClick={() => { setEditingId(null); setEditPin(''); }} className={secondaryButton}>Cancelar</button>
                  </div>
                )}
              </li>
            );
          })}
        </ul>
      </section>

      <form onSubmit={(e) => void register(e)} className="rounded-xl border border-emerald-500/30 bg-emerald-500/5 p-4">
        <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
          <h3 className="flex items-center gap-2 text-sm font-semibold"><UserPlus className="h-4 w-4" aria-hidden="true" /> Registrar Nuevo Técnico</h3>
          <span className="text-xs text-slate-400">Plaza {active + 1} de {TECHNICIAN_LIMIT}</span>
        </div>
        <div className="grid gap-3 sm:grid-cols-[1fr_12rem_auto] sm:items-end">
          <label className={labelClass}>
            Nombre Completo del Técnico *
            <input data-testid="new-tech-name-input" required maxLength={TECHNICIAN_NAME_MAX} placeholder="Ej. Carlos Andrés Méndez" value={name}
              onChange={(e) => setName(e.target.value)} className={inputClass} />
          </label>
          <label className={labelClass}>
            PIN Local (4-6 dígitos) *
            <input data-testid="new-tech-pin-input" type="password" inputMode="numeric" autoComplete="off" required maxLength={PIN_MAX_DIGITS}
              placeholder="••••" value={pin} onChange={(e) => setPin(e.target.value)} className={inputClass} />
          </label>
          <button type="submit" data-testid="submit-new-tech-btn" disabled={busy || !name.trim() || !pin.trim()} className={primaryButton}>
            Agregar Plaza
          </button>
        </div>
      </form>
    </div>
  );
}

