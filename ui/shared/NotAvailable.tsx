// The stand-in for a screen or dialog that is not part of this build yet ("próximamente").
import { Clock } from 'lucide-react';
import { DialogShell } from './DialogShell';

export const NOT_AVAILABLE_TEXT = 'Esta sección estará disponible próximamente.';

export function NotAvailablePanel({ title }: { title: string }) {
  return (
    <section data-testid="not-available-panel" className="rounded-2xl border border-slate-700/60 bg-graphite-900 p-10 text-center text-slate-200">
      <Clock className="mx-auto mb-3 h-8 w-8 text-slate-500" aria-hidden="true" />
      <h2 className="text-lg font-semibold">{title}</h2>
      <p className="mt-2 text-sm text-slate-400">{NOT_AVAILABLE_TEXT}</p>
    </section>
  );
}

export function NotAvailableDialog({ title, onClose }: { title: string; onClose: () => void }) {
  return (
    <DialogShell aria-label={title} cardClassName="max-w-md p-6 text-center">
        <h2 className="text-lg font-semibold">{title}</h2>
        <p className="mt-2 text-sm text-slate-400">{NOT_AVAILABLE_TEXT}</p>
        <button type="button" onClick={onClose} className="mt-5 rounded-lg bg-slate-700 px-4 py-2 text-sm font-medium hover:bg-slate-600">
          Cerrar
        </button>
    </DialogShell>
  );
}
