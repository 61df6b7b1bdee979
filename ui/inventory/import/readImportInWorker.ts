// Starts the reading of an import file in a worker of its own and hands back its result. The readers
// (the Excel library above all) are bundled into the worker only, so the page and the executable that
// embeds it carry one copy; where no worker can be started, the reading fails with its message.
import { CSV_ERROR_PREFIX, EXCEL_ERROR_PREFIX, importFileKind, type ImportProgress, type ImportReadResult } from './importFile';

export interface ImportReading {
  /** Settles with the result, or with null once cancelled. */
  result: Promise<ImportReadResult | null>;
  /** Stops the reading; its result is then null. */
  cancel(): void;
}

type WorkerMessage =
  | { type: 'ready' }
  | { type: 'progress'; phase: Parameters<ImportProgress>[0]; fraction: number }
  | { type: 'result'; result: ImportReadResult };

const MSG_WORKER_FAILED = 'el archivo es demasiado grande o está dañado.';
const MSG_NO_WORKER = 'este equipo no pudo iniciar la lectura del archivo.';

const failure = (file: File, reason: string): ImportReadResult => ({
  status: 'failed',
  message: (importFileKind(file.name) === 'csv' ? CSV_ERROR_PREFIX : EXCEL_ERROR_PREFIX) + reason,
});

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./importWorker.ts', import.meta.url), { type: 'module', name: 'importacion-inventario' });
  } catch {
    return null;
  }
}

export function startImportReading(file: File, progress: ImportProgress): ImportReading {
  const worker = startWorker();
  if (!worker) return { result: Promise.resolve(failure(file, MSG_NO_WORKER)), cancel: () => {} };

  let settle: (result: ImportReadResult | null) => void = () => {};
  const result = new Promise<ImportReadResult | null>((resolve) => { settle = resolve; });
  let started = false;
  const finish = (value: ImportReadResult | null) => {
    worker.terminate();
    settle(value);
  };
  worker.onmessage = (event: MessageEvent<WorkerMessage>) => {
    const message = event.data;
    if (message.type === 'ready') started = true;
    else if (message.type === 'progress') progress(message.phase, message.fraction);
    else finish(message.result);
  };
  worker.onerror = (event) => {
    event.preventDefault();
    finish(failure(file, started ? MSG_WORKER_FAILED : MSG_NO_WORKER));
  };
  worker.postMessage(file);
  return {
    result,
    cancel: () => finish(null),
  };
}
