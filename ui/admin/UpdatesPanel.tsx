// The updates tab: the installed version, a check on request through the host's updater (a
// simulated answer outside the host), the offered release with install and postpone, the three
// update preferences and the installed version's notes. Postponing and the preferences go to
// the settings dialog's `onChange`, which writes them at once.
import { AlertCircle, CheckCircle2, Clock, Download, RefreshCw, ShieldCheck, Sparkles } from 'lucide-react';
import { useState } from 'react';
import { isHost } from '../host/detect';
import { platformWords } from '../host/platformWords';
import type { WorkshopSettings } from '../store/types';
import { sectionClass } from './styles';
import {
  FRONTEND_VERSION, UPDATE_MANIFEST_URL, UPDATE_PREFERENCES, preferenceTicked, runCheck, runInstall,
  type UpdateCheckState,
} from './updates';

export interface UpdatesPanelProps {
  settings: WorkshopSettings;
  onChange: (fields: Partial<WorkshopSettings>) => void;
}

/** The installed version's notes; the third names how the program is installed on its platform. */
function installedNotes(): string[] {
  return [
    'Alcance estricto monopuesto (un taller = un PC) con base de datos local IndexedDB ultrarrápida.',
    'Seguridad criptográfica reforzada con PBKDF2-HMAC-SHA256 (600.000 iteraciones OWASP) y retardo progresivo contra fuerza bruta.',
    platformWords().installerNote,
    'Canal de actualizaciones con firma Minisign.',
  ];
}

export function UpdatesPanel({ settings, onChange }: UpdatesPanelProps) {
  const [checking, setChecking] = useState(false);
  const [state, setState] = useState<UpdateCheckState>('IDLE');
  const [message, setMessage] = useState<string | null>(null);
  const [offeredVersion, setOfferedVersion] = useState<string | null>(null);
  const [offeredNotes, setOfferedNotes] = useState<string | null>(null);
  const [postponed, setPostponed] = useState(false);
  const [installing, setInstalling] = useState(false);

  const check = async () => {
    setChecking(true);
    setMessage(null);
    setState('IDLE');
    const outcome = await runCheck({ inHost: isHost() });
    if (outcome.offer) {
      setOfferedVersion(outcome.offer.version);
      setOfferedNotes(outcome.offer.notes);
    }
    setMessage(outcome.message);
    setState(outcome.state);
    setChecking(false);
  };

  const install = async () => {
    setInstalling(true);
    const failure = await runInstall();
    if (failure !== null) {
      setState('ERROR');
      setMessage(failure);
    }
    setInstalling(false);
  };

  const postpone = () => {
    if (!offeredVersion) return;
    onChange({ postponed_version: offeredVersion });
    setPostponed(true);
  };

  return (
    <div data-testid="updates-panel" className="space-y-4">
      <section className={`${sectionClass} flex flex-wrap items-center gap-4`}>
        <ShieldCheck className="h-8 w-8 text-blue-300" aria-hidden="true" />
        <div className="min-w-0 flex-1">
          <div className="flex flex-wrap items-center gap-2">
            <h3 className="text-sm font-semibold">Versión de QUINTAVELLORO</h3>
            <span data-testid="frontend-version-badge" className="rounded bg-blue-500/20 px-1.5 py-0.5 text-[10px] font-bold text-blue-300">
              v{FRONTEND_VERSION} (Oficial)
            </span>
          </div>
          <p className="text-xs text-slate-400">Canal de actualización firmado criptográficamente con Minisign</p>
          <p className="break-all font-mono text-[11px] text-slate-500">Endpoint: {UPDATE_MANIFEST_URL}</p>
        </div>
        <button type="button" data-testid="check-updates-btn" disabled={checking} onClick={() => void check()}
          className="flex items-center gap-1.5 rounded-lg bg-blue-600 px-4 py-2 text-sm font-semibold text-white hover:bg-blue-500 disabled:cursor-not-allowed disabled:opacity-50">
          <RefreshCw className={`h-4 w-4 ${checking ? 'animate-spin' : ''}`} aria-hidden="true" />
          {checking ? 'Comprobando...' : 'Buscar actualizaciones ahora'}
        </button>
      </section>

      {state === 'UP_TO_DATE' && (
        <div data-testid="update-status-box" data-state="UP_TO_DATE" role="status"
          className="flex items-start gap-2 rounded-xl border border-emerald-500/40 bg-emerald-500/10 p-3 text-sm text-emerald-200">
          <CheckCircle2 className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
          <span>{message}</span>
        </div>
      )}
      {state === 'AVAILABLE' && (
        <div data-testid="update-status-box" data-state="AVAILABLE"
          className="space-y-3 rounded-xl border border-blue-500/40 bg-blue-500/10 p-4 text-sm text-blue-100">
          <div className="flex flex-wrap items-center gap-2">
            <Sparkles className="h-4 w-4 text-blue-300" aria-hidden="true" />
            <strong className="flex-1">¡Nueva versión disponible: v{offeredVersion}!</strong>
            {postponed
              ? <span data-testid="postponed-badge" className="flex items-center gap-1 rounded bg-amber-500/20 px-2 py-0.5 text-xs font-semibold text-amber-300">
                  <Clock className="h-3 w-3" aria-hidden="true" /> Recordatorio pospuesto
                </span>
              : <button type="button" data-testid="postpone-update-btn" onClick={postpone}
                  className="rounded-lg bg-slate-700 px-3 py-1 text-xs font-medium text-slate-100 hover:bg-slate-600">Posponer</button>}
          </div>
          {offeredNotes && (
            <pre data-testid="update-notes" className="max-h-48 overflow-auto whitespace-pre-wrap rounded-lg bg-graphite-950/80 p-3 font-mono text-xs text-slate-200">
              {offeredNotes}
            </pre>
          )}
          <button type="button" data-testid="install-update-btn" disabled={installing} onClick={() => void install()}
            className="flex items-center gap-1.5 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-500 disabled:cursor-not-allowed disabled:opacity-50">
            <Download className={`h-4 w-4 ${installing ? 'animate-bounce' : ''}`} aria-hidden="true" />
            {installing ? 'Instalando actualización...' : 'Descargar e Instalar'}
          </button>
        </div>
      )}
      {state === 'ERROR' && (
        <div data-testid="update-status-box" data-state="ERROR" role="alert"
          className="flex items-start gap-2 rounded-xl border border-red-500/40 bg-red-500/10 p-3 text-sm text-red-200">
          <AlertCircle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />
          <span>{message}</span>
        </div>
      )}

      <section className={sectionClass}>
        <h3 className="mb-3 text-sm font-semibold">Preferencias de Descarga e Instalación</h3>
        <div className="space-y-3">
          {UPDATE_PREFERENCES.map(({ field, label, description }) => (
            <label key={field} className="flex cursor-pointer items-start gap-3">
              <input type="checkbox" data-testid={`${field}-toggle`} className="mt-1" checked={preferenceTicked(settings, field)}
                onChange={(event) => onChange({ [field]: event.target.checked })} />
              <span>
                <span className="block text-sm font-medium text-slate-100">{label}</span>
                <span className="block text-xs text-slate-400">{description}</span>
              </span>
            </label>
          ))}
        </div>
      </section>

      <section className={sectionClass}>
        <h3 className="text-sm font-semibold">Notas de la Versión Instalada (v{FRONTEND_VERSION})</h3>
        <p className="mt-1 text-xs font-semibold text-blue-300">Lanzamiento Comercial — QUINTAVELLORO Desktop</p>
        <ul className="mt-2 list-disc space-y-1 pl-5 text-xs text-slate-300">
          {installedNotes().map((line) => <li key={line}>{line}</li>)}
        </ul>
      </section>
    </div>
  );
}
