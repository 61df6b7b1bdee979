// First-run setup: workshop name, administrator PIN (twice) and an optional first technician.
// It has no close button: the interface stays covered until the setup is saved.
import { ShieldCheck } from 'lucide-react';
import { useState, type FormEvent } from 'react';
import { readSettingsRow } from '../store/reads';
import type { WorkshopSettings } from '../store/types';
import { completeInitialSetup } from './pinSecurity';
import { validateSetupInput } from './setupValidation';

export interface InitialSetupWizardProps {
  settings: WorkshopSettings;
  onCompleted: (settings: WorkshopSettings) => void;
}

const MSG_SAVE_FAILED = 'Error al guardar la configuración inicial.';

export function InitialSetupWizard({ settings, onCompleted }: InitialSetupWizardProps) {
  const [workshopName, setWorkshopName] = useState(settings.name || 'Quintavelloro Lab');
  const [adminPin, setAdminPin] = useState('');
  const [adminPinConfirm, setAdminPinConfirm] = useState('');
  const [techName, setTechName] = useState('');
  const [techPin, setTechPin] = useState('');
  const [error, setError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    setError(null);
    const problem = validateSetupInput({ adminPin, adminPinConfirm, techPin });
    if (problem) {
      setError(problem);
      return;
    }
    setSaving(true);
    try {
      const saved = await completeInitialSetup(
        settings, adminPin.trim(), workshopName, techName.trim() || null, techPin.trim() || null);
      const stored = await readSettingsRow();
      onCompleted(stored ?? saved);
    } catch (failure) {
      setError((failure instanceof Error && failure.message) || MSG_SAVE_FAILED);
      setSaving(false);
    }
  };

  const inputClass =
    'mt-1 w-full rounded-lg border border-slate-700 bg-graphite-950 px-3 py-2 text-sm text-slate-100 outline-none focus:border-blue-500';
  const labelClass = 'block text-xs font-medium text-slate-300';

  return (
    <div data-testid="initial-setup-modal-overlay" role="dialog" aria-modal="true"
      className="fixed inset-0 z-50 flex overflow-y-auto bg-black/90 p-4 backdrop-blur-md">
      <div className="m-auto w-full max-w-xl rounded-2xl border border-slate-700 bg-graphite-900 p-6 text-slate-100 shadow-2xl">
        <div className="mb-4 flex items-start gap-3">
          <ShieldCheck className="h-8 w-8 shrink-0 text-emerald-400" aria-hidden="true" />
          <div>
            <h2 className="text-xl font-bold">Configuración Inicial Segura</h2>
            <p className="text-sm text-slate-400">
              Establece las credenciales maestras y tu primer técnico. Sin contraseñas universales de fábrica.
            </p>
          </div>
        </div>

        {error && (
          <div data-testid="initial-setup-error" role="alert" className="mb-4 rounded-lg border border-rose-500/50 bg-rose-500/10 px-3 py-2 text-sm text-rose-300">
            {error}
          </div>
        )}

        <form onSubmit={submit} className="space-y-4">
          <label className={labelClass}>
            Nombre de tu Taller / Laboratorio *
            <input data-testid="setup-workshop-name" required value={workshopName} onChange={(e) => setWorkshopName(e.target.value)}
              placeholder="Ej. Taller Celular Centro" className={inputClass} />
          </label>

          <fieldset className="rounded-xl border border-blue-500/30 bg-blue-500/5 p-4">
            <legend className="px-1 text-sm font-semibold text-blue-300">Credenciales Maestras del Administrador</legend>
            <div className="grid gap-3 sm:grid-cols-2">
              <label className={labelClass}>
                PIN Administrador (4-6 dígitos) *
                <input data-testid="setup-admin-pin" type="password" inputMode="numeric" autoComplete="off" maxLength={6} required autoFocus
                  placeholder="••••" value={adminPin} onChange={(e) => setAdminPin(e.target.value)} className={inputClass} />
              </label>
              <label className={labelClass}>
                Confirmar PIN Admin *
                <input data-testid="setup-admin-pin-confirm" type="password" inputMode="numeric" autoComplete="off" maxLength={6} required
                  placeholder="••••" value={adminPinConfirm} onChange={(e) => setAdminPinConfirm(e.target.value)} className={inputClass} />
              </label>
            </div>
            <p className="mt-2 text-xs text-slate-400">El administrador tiene acceso total a finanzas, ajustes y creación de técnicos.</p>
          </fieldset>

          <fieldset className="rounded-xl border border-emerald-500/30 bg-emerald-500/5 p-4">
            <legend className="px-1 text-sm font-semibold text-emerald-300">Primer Técnico Inicial (Opcional)</legend>
            <div className="grid gap-3 sm:grid-cols-2">
              <label className={labelClass}>
                Nombre del Técnico
                <input data-testid="setup-tech-name" value={techName} onChange={(e) => setTechName(e.target.value)}
                  placeholder="Ej. Carlos Méndez" className={inputClass} />
              </label>
              <label className={labelClass}>
                PIN del Técnico (4-6 dígitos)
                <input data-testid="setup-tech-pin" type="password" inputMode="numeric" autoComplete="off" maxLength={6}
                  placeholder="••••" value={techPin} onChange={(e) => setTechPin(e.target.value)} className={inputClass} />
              </label>
            </div>
          </fieldset>

          <button type="submit" data-testid="setup-submit-btn" disabled={saving || !adminPin.trim() || !adminPinConfirm.trim()}
            className="w-full rounded-xl bg-blue-600 py-3 text-sm font-semibold text-white hover:bg-blue-500 disabled:cursor-not-allowed disabled:opacity-40">
            {saving ? 'Guardando...' : 'Completar Configuración Segura'}
          </button>
        </form>
      </div>
    </div>
  );
}
