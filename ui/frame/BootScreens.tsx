// What the root shows before the settings are read: a loading screen, or the error screen with a retry.
import { AlertTriangle, Loader2, RefreshCw } from 'lucide-react';

export function SettingsLoadingScreen() {
  return (
    <div data-testid="settings-loading-screen" className="flex min-h-screen flex-col items-center justify-center gap-4 bg-graphite-950 text-slate-200">
      <Loader2 className="h-10 w-10 animate-spin text-blue-500" aria-hidden="true" />
      <p className="text-sm">Cargando configuración local de QUINTAVELLORO...</p>
    </div>
  );
}

export function SettingsErrorScreen({ message, onRetry }: { message: string; onRetry: () => void }) {
  return (
    <div data-testid="settings-error-screen" className="flex min-h-screen items-center justify-center bg-graphite-950 p-6 text-slate-100">
      <div role="alert" className="max-w-lg rounded-2xl border border-rose-500/40 bg-graphite-900 p-8 text-center shadow-2xl">
        <AlertTriangle className="mx-auto mb-3 h-12 w-12 text-amber-400" aria-hidden="true" />
        <h1 className="text-xl font-bold">Error al acceder a la base de datos local</h1>
        <p className="mt-3 rounded-lg bg-rose-500/10 px-3 py-2 font-mono text-sm text-rose-300">{message}</p>
        <p className="mt-3 text-sm text-slate-400">
          No se han alterado los datos del taller. Comprueba los permisos de almacenamiento y presiona reintentar.
        </p>
        <button type="button" data-testid="retry-settings-btn" onClick={onRetry}
          className="mt-5 inline-flex items-center gap-2 rounded-lg bg-blue-600 px-5 py-2.5 text-sm font-semibold hover:bg-blue-500">
          <RefreshCw className="h-4 w-4" aria-hidden="true" /> Reintentar Lectura
        </button>
      </div>
    </div>
  );
}
