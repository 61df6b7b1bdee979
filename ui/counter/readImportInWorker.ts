// Starts the reading of an import file in a worker of its own and hands back its result. Where no
// worker can be started (no Worker at all, or its script refused before it ran), the same reading
// runs on the page's thread instead.
import {
  CSV_ERROR_PREFIX,
  EXCEL_ERROR_PREFIX,
  importFileKind,
  readImportFile,
  type ImportProgress,
  type ImportReadResult,
} from './importFile';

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

function startWorker(): Worker | null {
  if (typeof Worker === 'undefined') return null;
  try {
    return new Worker(new URL('./importWorker.ts', import.meta.url), { type: 'module', name: 'importacion-inventario' });
  } catch {
    return null;
  }
}

export function startImportReading(file: File, progress: ImportProgress): ImportReading {
  let cancelled = false;
  const worker = startWorker();
  if (!worker) {
    return {
      result: readImportFile(file, (phase, fraction) => { if (!cancelled) progress(phase, fraction); }).then((result) => (cancelled ? null : result)),
      cancel: () => { cancelled = true; },
    };
  }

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
    if (!started) {
      // The worker never ran: read here instead.
      worker.terminate();
      void readImportFile(file, (phase, fraction) => { if (!cancelled) progress(phase, fraction); }).then((value) => settle(cancelled ? null : value));
      return;
    }
    const prefix = importFileKind(file.name) === 'csv' ? CSV_ERROR_PREFIX : EXCEL_ERROR_PREFIX;
    finish({ status: 'failed', message: prefix + MSG_WORKER_FAILED });
  };
  worker.postMessage(file);
  return {
    result,
    cancel: () => {
      cancelled = true;
      finish(null);
    },
  };
}
