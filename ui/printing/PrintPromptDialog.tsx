// The small modal that asks, right after a document was saved, whether to print it.
import { CheckCircle2, FileText, Printer } from 'lucide-react';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

export interface PrintPromptDialogProps {
  isOpen: boolean;
  title?: string;
  documentType: string;
  documentIdentifier?: string;
  details?: string;
  onConfirmPrint: () => void;
  onSkip: () => void;
  isPrinting?: boolean;
}

export function PrintPromptDialog({
  isOpen,
  title = '¿Deseas imprimir este documento?',
  documentType,
  documentIdentifier,
  details,
  onConfirmPrint,
  onSkip,
  isPrinting = false,
}: PrintPromptDialogProps) {
  if (!isOpen) return null;
  return (
    <DialogShell layerClassName="no-print" level="raised" aria-labelledby="print-prompt-title"
      cardClassName="max-w-[448px] overflow-y-auto p-5 wrap-anywhere">
      <DialogHead onClose={onSkip} closeTitle="Cerrar sin imprimir" closeTestId="print-prompt-close-btn"
        icon={<div className="rounded-xl bg-sky-500/15 p-2 text-sky-300"><Printer size={22} /></div>}
        title={title} titleId="print-prompt-title" titleTestId="print-prompt-title" titleClassName="text-base font-bold"
        subtitle="La operación se guardó correctamente en el sistema." />
      <div className="mt-4 space-y-2 rounded-xl border border-slate-700 bg-slate-950 p-3 text-sm">
        <div className="flex items-center justify-between gap-2">
          <span className="flex items-center gap-2"><FileText size={16} className="text-slate-400" />{documentType}</span>
          {documentIdentifier && (
            <span className="shrink-0 whitespace-nowrap rounded bg-slate-800 px-2 py-0.5 font-mono text-xs text-sky-300">{documentIdentifier}</span>
          )}
        </div>
        {details && <p className="border-t border-slate-800 pt-2 text-xs text-slate-300">{details}</p>}
        <p className="flex items-center gap-1 text-xs text-emerald-300">
          <CheckCircle2 size={14} />Datos guardados en la base local sin duplicados.
        </p>
      </div>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" data-testid="print-prompt-skip-btn" disabled={isPrinting} onClick={onSkip}
          className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700 disabled:opacity-50">
          Ahora no
        </button>
        <button type="button" data-testid="print-prompt-confirm-btn" disabled={isPrinting} onClick={onConfirmPrint}
          className="flex items-center gap-2 rounded-lg bg-sky-600 px-4 py-2 text-sm font-semibold text-white hover:bg-sky-500 disabled:opacity-50">
          <Printer size={16} />{isPrinting ? 'Enviando a impresora...' : 'Imprimir'}
        </button>
      </div>
    </DialogShell>
  );
}
