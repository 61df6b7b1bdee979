// The bulk import of parts from a CSV file or an Excel workbook: choose or drop a file, check the
// preview, confirm. Only the administrator reaches it.
import { Download, FileSpreadsheet, Loader2, UploadCloud } from 'lucide-react';
import { useEffect, useRef, useState, type DragEvent } from 'react';
import type { ImportPhase, ImportReadResult } from './importFile';
import type { ImportPreviewRow } from './importPreview';
import { downloadImportTemplate } from './importTemplate';
import { ImportPreviewTable } from './ImportPreviewTable';
import { startImportReading, type ImportReading } from './readImportInWorker';
import { MSG_NO_VALID_ROWS, PERSIST_ERROR_PREFIX, storeImportedParts } from './storeImport';
import { DialogShell } from '../../shared/DialogShell';
import { DialogHead } from '../../shared/DialogHead';

export interface InventoryImportDialogProps {
  onClose: () => void;
  onImportCompleted: (count: number) => void;
  /** The workshop's currency symbol, for the preview's amounts. */
  currencySymbol: string;
}

const PHASE_TEXT: Record<ImportPhase, string> = {
  read: 'Leyendo archivo',
  parse: 'Leyendo filas',
  preview: 'Preparando vista previa',
};

export function InventoryImportDialog({ onClose, onImportCompleted, currencySymbol }: InventoryImportDialogProps) {
  const [fileName, setFileName] = useState<string | null>(null);
  const [preview, setPreview] = useState<ImportPreviewRow[]>([]);
  const [error, setError] = useState<string | null>(null);
  const [dragging, setDragging] = useState(false);
  const [saving, setSaving] = useState(false);
  const [progress, setProgress] = useState<{ phase: ImportPhase; fraction: number } | null>(null);
  const reading = useRef<ImportReading | null>(null);
  const fileInput = useRef<HTMLInputElement>(null);

  // A reading still running when the dialog closes is stopped.
  useEffect(() => () => reading.current?.cancel(), []);

  const applyResult = (result: ImportReadResult) => {
    switch (result.status) {
      case 'wrong-kind':
        setError(result.message);
        setFileName(null);
        setPreview([]);
        break;
      case 'failed':
        setError(result.message);
        break;
      case 'empty':
        setError(result.message);
        setPreview([]);
        break;
      case 'preview':
        setPreview(result.rows);
        setError(null);
        break;
    }
  };

  const readImportFile = async (file: File) => {
    reading.current?.cancel();
    setError(null);
    const current = startImportReading(file, (phase, fraction) => setProgress({ phase, fraction }));
    reading.current = current;
    // The name shows at once for a file of a right kind; another kind leaves none chosen.
    if (/\.(csv|xlsx|xls)$/i.test(file.name)) setFileName(file.name);
    const result = await current.result;
    if (reading.current !== current || result === null) return;
    reading.current = null;
    setProgress(null);
    applyResult(result);
  };

  const chooseFiles = (files: FileList | null) => {
    const file = files?.[0];
    if (file) void readImportFile(file);
  };

  // A file dragged from another program lands on the file input that covers the zone: the web view
  // of the desktop window hands such a file to a file input (its change event) but not to the page's
  // drop event, so a drag over the input is left to the input's own handling.
  const overFileInput = (event: DragEvent<HTMLDivElement>) => event.target === fileInput.current;

  const onDragInto = (event: DragEvent<HTMLDivElement>) => {
    if (!overFileInput(event)) event.preventDefault();
    setDragging(true);
  };

  const onDrop = (event: DragEvent<HTMLDivElement>) => {
    setDragging(false);
    if (overFileInput(event) && event.dataTransfer.files.length === 0) return;
    event.preventDefault();
    chooseFiles(event.dataTransfer.files);
  };

  const validCount = preview.reduce((count, row) => count + (row.isValid ? 1 : 0), 0);
  const invalidCount = preview.length - validCount;

  const confirmImport = async () => {
    if (saving) return;
    if (validCount === 0) {
      setError(MSG_NO_VALID_ROWS);
      return;
    }
    setSaving(true);
    try {
      const count = await storeImportedParts(preview);
      onImportCompleted(count);
      onClose();
    } catch (cause) {
      setError(PERSIST_ERROR_PREFIX + (cause instanceof Error ? cause.message : String(cause)));
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell aria-labelledby="import-dialog-title" data-testid="inventory-import-dialog" level="over"
      cardClassName="flex max-w-5xl flex-col overflow-y-auto p-5">
      <DialogHead onClose={onClose} closeTestId="close-importer-button" titleClassName="flex items-center gap-2" title={<>
        <FileSpreadsheet size={22} className="text-emerald-300" />
        <span id="import-dialog-title" className="text-lg font-bold">Importación Masiva de Inventario</span>
        <span className="rounded-full bg-emerald-500/15 px-2 py-0.5 text-xs font-semibold text-emerald-300">Excel &amp; CSV</span>
      </>}
        subtitle="Carga repuestos, pantallas y accesorios a tu base local con soporte de sincronización"
        subtitleClassName="mt-1 text-sm text-slate-400" extra={
          <button type="button" title="Descargar plantilla CSV con encabezados de ejemplo" onClick={downloadImportTemplate}
            className="flex items-center gap-2 rounded-lg bg-slate-800 px-3 py-2 text-sm hover:bg-slate-700">
            <Download size={16} />Descargar Plantilla
          </button>
        } />

      <div data-testid="drop-zone" role="button" tabIndex={0}
        onClick={() => fileInput.current?.click()}
        onKeyDown={(event) => {
          if (event.key === 'Enter' || event.key === ' ') {
            event.preventDefault();
            fileInput.current?.click();
          }
        }}
        onDragOver={onDragInto}
        onDragEnter={onDragInto}
        onDragLeave={(event) => {
          if (!event.currentTarget.contains(event.relatedTarget as Node | null)) setDragging(false);
        }}
        onDrop={onDrop}
        data-dragging={dragging ? 'true' : 'false'}
        className={`relative mt-4 cursor-pointer rounded-xl border-2 border-dashed p-6 text-center transition-colors ${
          dragging ? 'border-emerald-400 bg-emerald-500/10' : 'border-slate-600 hover:border-slate-400'}`}>
        <UploadCloud size={32} className="mx-auto mb-2 text-slate-400" />
        <p className="text-sm font-semibold">{fileName ?? 'Arrastra tu archivo Excel (.xlsx, .xls) o CSV aquí'}</p>
        <p className="mt-1 text-xs text-slate-400">
          O haz clic para explorar en tu computadora. Detecta automáticamente nombres de columnas en español e inglés.
        </p>
        <input ref={fileInput} data-testid="file-input" type="file" accept=".csv, .xlsx, .xls"
          tabIndex={-1} aria-hidden="true" className="absolute inset-0 h-full w-full cursor-pointer opacity-0"
          onClick={(event) => event.stopPropagation()}
          onChange={(event) => {
            chooseFiles(event.target.files);
            event.target.value = '';
          }} />
      </div>

      {progress && (
        <div data-testid="import-progress" role="status" className="mt-3 text-sm text-slate-300">
          <div className="flex items-center gap-2">
            <Loader2 size={16} className="animate-spin" />
            {`${PHASE_TEXT[progress.phase]}... ${Math.round(progress.fraction * 100)} %`}
          </div>
          <div className="mt-1 h-1.5 overflow-hidden rounded bg-slate-800">
            <div className="h-full bg-emerald-500" style={{ width: `${Math.round(progress.fraction * 100)}%` }} />
          </div>
        </div>
      )}

      {error && <p data-testid="importer-error-message" role="alert" className="mt-3 rounded-lg bg-rose-500/10 p-3 text-sm text-rose-300">{error}</p>}

      {preview.length > 0 && (
        <div className="mt-4 space-y-2">
          <div className="flex flex-wrap items-center gap-2 text-xs">
            <span className="rounded bg-slate-800 px-2 py-1">{`Total filas: ${preview.length}`}</span>
            <span data-testid="valid-count-badge" className="rounded bg-emerald-500/15 px-2 py-1 text-emerald-300">{`Listos: ${validCount}`}</span>
            {invalidCount > 0 && (
              <span data-testid="invalid-count-badge" className="rounded bg-rose-500/15 px-2 py-1 text-rose-300">{`Errores: ${invalidCount}`}</span>
            )}
            <span className="text-slate-400">Se guardarán en almacenamiento local IndexedDB</span>
          </div>
          <ImportPreviewTable rows={preview} currencySymbol={currencySymbol} />
        </div>
      )}

      <div className="mt-4 flex flex-wrap items-center justify-between gap-3 border-t border-slate-800 pt-4">
        <p className="text-xs text-slate-400">Los artículos importados estarán inmediatamente disponibles en el Punto de Venta (POS) y Recepción.</p>
        <div className="flex gap-2">
          <button type="button" disabled={saving} onClick={onClose}
            className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700 disabled:opacity-50">Cancelar</button>
          <button type="button" data-testid="confirm-import-button" disabled={validCount === 0 || saving} onClick={() => void confirmImport()}
            className="flex items-center gap-2 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-500 disabled:opacity-50">
            {saving
              ? <><Loader2 size={16} className="animate-spin" />Guardando en Base Local...</>
              : `Confirmar e Importar ${validCount > 0 ? `(${validCount})` : ''}`}
          </button>
        </div>
      </div>
    </DialogShell>
  );
}
