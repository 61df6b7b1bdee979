// The backup tab: how many records the main tables hold, the download of the whole database as
// a JSON file, and the restore of such a file after a confirmation.
import { AlertTriangle, CheckCircle2, Database, Download, RefreshCw, Upload } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { syncManager } from '../store/sync';
import { backupFileName, exportBackup, readRecordCounts, restoreBackup, type RecordCounts, type RestoreProgress } from './backup';
import { offerDownload } from '../shared/download';
import { secondaryButton } from './styles';
import { DialogShell } from '../shared/DialogShell';

export interface BackupRestorePanelProps {
  onRestoreComplete?: () => void;
}

const NO_COUNTS: RecordCounts = { orders: 0, customers: 0, inventory: 0, movements: 0, closings: 0 };

const TILES: { key: keyof RecordCounts; label: string }[] = [
  { key: 'orders', label: 'Órdenes' },
  { key: 'customers', label: 'Clientes' },
  { key: 'inventory', label: 'Repuestos' },
  { key: 'movements', label: 'Mov. Caja' },
  { key: 'closings', label: 'Arqueos' },
];

function failureMessage(error: unknown): string {
  return error instanceof Error && error.message ? error.message : '';
}

export function BackupRestorePanel({ onRestoreComplete }: BackupRestorePanelProps) {
  const [counts, setCounts] = useState<RecordCounts>(NO_COUNTS);
  const [exporting, setExporting] = useState(false);
  const [restoring, setRestoring] = useState(false);
  const [progress, setProgress] = useState<RestoreProgress | null>(null);
  const [success, setSuccess] = useState<string | null>(null);
  const [error, setError] = useState<string | null>(null);
  const [chosen, setChosen] = useState<File | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  const refreshCounts = useCallback(async () => {
    try {
      setCounts(await readRecordCounts());
    } catch (failure) {
      console.error('Error cargando estadísticas de base de datos:', failure);
    }
  }, []);
  useEffect(() => {
    void refreshCounts();
  }, [refreshCounts]);

  const runExport = async () => {
    setExporting(true);
    setSuccess(null);
    setError(null);
    try {
      const blob = await exportBackup();
      const name = backupFileName();
      offerDownload(blob, name);
      setSuccess(`Copia de seguridad generada con éxito: ${name}`);
    } catch (failure) {
      console.error('Error al exportar base de datos:', failure);
      setError(`Error al exportar la base de datos: ${failureMessage(failure) || 'Error desconocido'}`);
    } finally {
      setExporting(false);
    }
  };

  const choose = (files: FileList | null) => {
    const file = files?.[0] ?? null;
    if (fileInput.current) fileInput.current.value = '';
    if (file) setChosen(file);
  };

  const runRestore = async () => {
    const file = chosen;
    setChosen(null);
    if (!file) return;
    setRestoring(true);
    setSuccess(null);
    setError(null);
    try {
      await restoreBackup(file, setProgress);
      await refreshCounts();
      void syncManager.notify();
      setSuccess(`Base de datos restaurada exitosamente desde ${file.name}`);
      onRestoreComplete?.();
    } catch (failure) {
      console.error('Error al importar base de datos:', failure);
      setError(`Error al restaurar la base de datos: ${failureMessage(failure) || 'El archivo está corrupto o no es compatible'}`);
    } finally {
      setRestoring(false);
      setProgress(null);
    }
  };

  return (
    <div data-testid="backup-restore-panel" className="space-y-4">
      <div className="flex flex-wrap items-start gap-3">
        <Database className="mt-0.5 h-5 w-5 text-blue-300" aria-hidden="true" />
        <div className="min-w-0 flex-1">
          <h3 className="flex items-center gap-2 text-sm font-semibold">
            Copias de Seguridad Locales (Backups)
            <span className="rounded bg-amber-500/20 px-1.5 py-0.5 text-[10px] font-bold text-amber-300">ADMIN</span>
          </h3>
          <p className="text-xs text-slate-400">Exporta una instantánea completa de la base local a tu disco duro o restaura un respaldo previo.</p>
        </div>
        <button type="button" title="Actualizar recuento de registros" aria-label="Actualizar recuento de registros"
          data-testid="refresh-counts-btn" onClick={() => void refreshCounts()} className="rounded-lg p-2 text-slate-300 hover:bg-slate-800">
          <RefreshCw className="h-4 w-4" aria-hidden="true" />
        </button>
      </div>

      {success && (
        <div data-testid="backup-success-alert" role="status" className="flex items-center gap-2 rounded-lg border border-emerald-500/50 bg-emerald-500/10 px-3 py-2 text-sm text-emerald-300">
          <CheckCircle2 className="h-4 w-4 shrink-0" aria-hidden="true" /> {success}
        </div>
      )}
      {error && (
        <div data-testid="backup-error-alert" role="alert" className="flex items-start gap-2 rounded-lg border border-rose-500/50 bg-rose-500/10 px-3 py-2 text-sm text-rose-300">
          <AlertTriangle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" /> <span className="break-all">{error}</span>
        </div>
      )}

      <section>
        <h4 className="mb-2 text-xs font-semibold uppercase tracking-wide text-slate-400">Registros Incluidos en la Base Local</h4>
        <div className="grid grid-cols-2 gap-2 sm:grid-cols-5">
          {TILES.map((tile) => (
            <div key={tile.key} className="rounded-lg border border-slate-700/70 bg-graphite-950 p-3 text-center">
              <div data-testid={`backup-count-${tile.key}`} className="text-xl font-bold">{counts[tile.key]}</div>
              <div className="text-xs text-slate-400">{tile.label}</div>
            </div>
          ))}
        </div>
      </section>

      {progress && (
        <div data-testid="restore-progress" className="rounded-lg border border-blue-500/40 bg-blue-500/10 p-3 text-sm text-blue-200">
          <div className="mb-1">Restaurando registros: {progress.completedRows} de {progress.totalRows}</div>
          <progress className="w-full" max={Math.max(progress.totalRows, 1)} value={progress.completedRows} />
        </div>
      )}

      <div className="grid gap-4 md:grid-cols-2">
        <section className="flex flex-col rounded-xl border border-slate-700/70 bg-graphite-950 p-4">
          <h4 className="mb-1 flex items-center gap-2 text-sm font-semibold"><Download className="h-4 w-4" aria-hidden="true" /> Exportar a Archivo JSON</h4>
          <p className="mb-3 flex-1 text-xs text-slate-400">
            Genera un archivo con toda la información guardada en este equipo. Guarda este archivo en un pendrive o disco externo como medida preventiva ante fallos de hardware.
          </p>
          <button type="button" data-testid="export-backup-btn" disabled={exporting} onClick={() => void runExport()}
            className="rounded-lg bg-blue-600 px-4 py-2 text-sm font-semibold text-white hover:bg-blue-500 disabled:opacity-50">
            {exporting ? 'Generando respaldo...' : 'Generar y Descargar Respaldo (.json)'}
          </button>
        </section>
        <section className="flex flex-col rounded-xl border border-slate-700/70 bg-graphite-950 p-4">
          <h4 className="mb-1 flex items-center gap-2 text-sm font-semibold"><Upload className="h-4 w-4" aria-hidden="true" /> Importar / Restaurar Respaldo</h4>
          <p className="text-xs text-slate-400">Carga un archivo de respaldo previo para restablecer el taller.</p>
          <p className="mb-3 flex-1 text-xs text-amber-300">Atención: Los datos actuales se sobreescribirán por completo.</p>
          <label data-testid="select-import-btn" aria-disabled={restoring}
            className={`cursor-pointer rounded-lg bg-emerald-600 px-4 py-2 text-center text-sm font-semibold text-white hover:bg-emerald-500 ${restoring ? 'pointer-events-none opacity-50' : ''}`}>
            {restoring ? 'Restaurando base de datos...' : 'Seleccionar Archivo de Respaldo (.json)'}
            <input ref={fileInput} type="file" accept=".json,.blob,application/json" data-testid="backup-file-input" className="hidden"
              disabled={restoring} onChange={(e) => choose(e.target.files)} />
          </label>
        </section>
      </div>

      {chosen && (
        <DialogShell layerTestId="restore-warning-modal" role="alertdialog" aria-labelledby="restore-warning-title" level="top"
          cardClassName="max-w-md border-rose-500/40! p-6">
            <h3 id="restore-warning-title" className="text-lg font-semibold">¿Confirmar Restauración de Base de Datos?</h3>
            <p className="mb-3 text-sm font-medium text-rose-300">Esta acción no se puede deshacer</p>
            <p className="mb-3 break-all rounded-lg bg-graphite-950 px-3 py-2 font-mono text-xs">
              {chosen.name} ({(chosen.size / 1024).toFixed(1)} KB)
            </p>
            <p className="mb-5 text-sm text-slate-300">
              Al confirmar, se eliminarán todos los registros actuales de este equipo y se sustituirán por los contenidos en este respaldo.
            </p>
            <div className="flex justify-end gap-3">
              <button type="button" data-testid="cancel-restore-btn" onClick={() => setChosen(null)} className={secondaryButton}>Cancelar</button>
              <button type="button" data-testid="confirm-restore-btn" onClick={() => void runRestore()}
                className="rounded-lg bg-rose-600 px-4 py-2 text-sm font-semibold text-white hover:bg-rose-500">
                Confirmar y Sobreescribir
              </button>
            </div>
        </DialogShell>
      )}
    </div>
  );
}
