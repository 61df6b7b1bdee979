// The thermal printer tab: the printers installed in the system (the sample list outside the
// host), a typed printer name or network path, paper width, automatic cutting and the host's
// test ticket. It edits only the dialog's working copy; the dialog saves it.
import { AlertCircle, CheckCircle2, FileText, Loader2, Printer, RefreshCw, Scissors, Zap } from 'lucide-react';
import { useCallback, useEffect, useState } from 'react';
import type { PrinterInfo } from '../host/commands';
import { isHost } from '../host/detect';
import { platformWords } from '../host/platformWords';
import { getPrinters, testPrinter } from '../printing/hostBridge';
import type { TicketWidth, WorkshopSettings } from '../store/types';
import { shownAutoCut, shownPrinterName, shownTicketWidth, testPrintFailure, testPrintMessage, type PanelMessage } from './printerPanel';
import { inputClass, labelClass, sectionClass } from './styles';

export interface PrinterSettingsPanelProps {
  settings: WorkshopSettings;
  onChange: (fields: Partial<WorkshopSettings>) => void;
}

/** Longest printer name or network path a field takes (a Windows path is at most 260 characters). */
const PRINTER_NAME_MAX = 260;

const WIDTHS: { width: TicketWidth; label: string; detail: string }[] = [
  { width: '58mm', label: '58 mm (Estándar)', detail: '32 columnas compactas' },
  { width: '80mm', label: '80 mm (Grande)', detail: '48 columnas detalladas' },
];

export function PrinterSettingsPanel({ settings, onChange }: PrinterSettingsPanelProps) {
  const [printers, setPrinters] = useState<PrinterInfo[]>([]);
  const [detecting, setDetecting] = useState(false);
  const [testing, setTesting] = useState(false);
  const [message, setMessage] = useState<PanelMessage>(null);
  const inHost = isHost();
  const words = platformWords();
  const printerName = shownPrinterName(settings);
  const width = shownTicketWidth(settings);

  const detect = useCallback(async () => {
    setDetecting(true);
    try {
      setPrinters(await getPrinters());
    } catch (error) {
      console.error('Error loading printers:', error);
    } finally {
      setDetecting(false);
    }
  }, []);
  useEffect(() => {
    void detect();
  }, [detect]);

  const printTest = async () => {
    setTesting(true);
    setMessage(null);
    try {
      setMessage(testPrintMessage(await testPrinter(settings.thermal_printer_name, settings.ticket_width || '80mm')));
    } catch (error) {
      setMessage(testPrintFailure(error));
    } finally {
      setTesting(false);
    }
  };

  return (
    <div data-testid="printer-settings-panel" className="space-y-4">
      <section className="rounded-xl border border-blue-500/30 bg-blue-500/5 p-4">
        <div className="mb-1 flex flex-wrap items-center gap-2">
          <Zap className="h-5 w-5 text-amber-300" aria-hidden="true" />
          <h3 className="text-sm font-semibold">{words.silentPrintingHeading}</h3>
          {inHost
            ? <span data-testid="printer-mode-badge" className="rounded bg-emerald-500/20 px-1.5 py-0.5 text-[10px] font-bold text-emerald-300">Spooler Nativo Activo</span>
            : <span data-testid="printer-mode-badge" className="rounded bg-amber-500/20 px-1.5 py-0.5 text-[10px] font-bold text-amber-300">Modo Vista Previa Web</span>}
        </div>
        <p className="text-xs text-slate-400">
          Envía directamente los comandos ESC/POS al servicio de cola de impresión de {words.printQueueOwner} (<code className="font-mono text-slate-300">{words.printQueueName}</code>).
          Los comprobantes se imprimen al instante <strong>sin mostrar la ventana de diálogo del navegador</strong>.
        </p>
      </section>

      <section className={sectionClass}>
        <div className="mb-3 flex items-center gap-2">
          <Printer className="h-5 w-5 text-blue-300" aria-hidden="true" />
          <h3 className="flex-1 text-sm font-semibold">Dispositivo de Impresión Térmica</h3>
          <button type="button" data-testid="detect-printers-btn" disabled={detecting} onClick={() => void detect()}
            className="flex items-center gap-1.5 rounded-lg bg-slate-700 px-3 py-1.5 text-xs font-medium hover:bg-slate-600 disabled:opacity-50">
            <RefreshCw className={`h-3.5 w-3.5 ${detecting ? 'animate-spin' : ''}`} aria-hidden="true" /> Detectar Impresoras
          </button>
        </div>
        <label className={labelClass}>
          {words.detectedPrintersLabel}
          <select data-testid="printer-select" value={printerName} onChange={(e) => onChange({ thermal_printer_name: e.target.value })} className={inputClass}>
            <option value="">{words.defaultPrinterOption}</option>
            {printers.map((printer) => (
              <option key={printer.name} value={printer.name}>
                {printer.name}{printer.is_default ? ' ★ (Predeterminada del Sistema)' : ''}
              </option>
            ))}
          </select>
        </label>
        <p className="mt-1 text-[11px] text-slate-500">
          Si tu impresora térmica (POS-58, POS-80, Epson, Xprinter, etc.) está {words.installedOn}, aparecerá en esta lista.
        </p>
        <label className={`${labelClass} mt-3`}>
          Nombre Personalizado o Ruta de Red (Opcional)
          <input data-testid="printer-name-input" maxLength={PRINTER_NAME_MAX} value={printerName} placeholder={'Ej. POS-80, EPSON TM-T20 o \\\\EQUIPO\\TERMICA'}
            onChange={(e) => onChange({ thermal_printer_name: e.target.value })} className={`${inputClass} font-mono`} />
        </label>
      </section>

      <div className="grid gap-4 md:grid-cols-2">
        <section className={sectionClass}>
          <h3 className="mb-3 flex items-center gap-2 text-sm font-semibold"><FileText className="h-4 w-4" aria-hidden="true" /> Ancho del Papel</h3>
          <div className="grid grid-cols-2 gap-2">
            {WIDTHS.map((option) => (
              <button key={option.width} type="button" aria-pressed={width === option.width} data-testid={`ticket-width-${option.width}`}
                onClick={() => onChange({ ticket_width: option.width })}
                className={`rounded-lg border p-3 text-left ${width === option.width ? 'border-blue-500 bg-blue-500/15' : 'border-slate-700 hover:border-slate-500'}`}>
                <span className="block text-sm font-semibold">{option.label}</span>
                <span className="block text-xs text-slate-400">{option.detail}</span>
              </button>
            ))}
          </div>
        </section>
        <section className={sectionClass}>
          <h3 className="mb-2 flex items-center gap-2 text-sm font-semibold"><Scissors className="h-4 w-4" aria-hidden="true" /> Corte de Papel Automático</h3>
          <p className="mb-3 text-xs text-slate-400">
            Emite el comando ESC/POS <code className="font-mono text-slate-300">GS V 65 3</code> para activar la guillotina al terminar el ticket.
          </p>
          <label className="flex items-center gap-2 text-sm">
            <input type="checkbox" data-testid="auto-cut-toggle" checked={shownAutoCut(settings)} onChange={(e) => onChange({ auto_cut: e.target.checked })} />
            Activar corte automático de papel (Auto-Cut)
          </label>
        </section>
      </div>

      <section className={`${sectionClass} flex flex-wrap items-center gap-3`}>
        <div className="min-w-0 flex-1">
          <h3 className="text-sm font-semibold">Prueba de Conectividad con la Impresora</h3>
          <p className="text-xs text-slate-400">Imprime un comprobante de prueba instantáneo para validar alineación, caracteres y corte.</p>
        </div>
        <button type="button" data-testid="test-print-btn" disabled={testing} onClick={() => void printTest()}
          className="flex items-center gap-2 rounded-lg bg-emerald-600 px-4 py-2 text-sm font-semibold text-white hover:bg-emerald-500 disabled:opacity-50">
          {testing ? <Loader2 className="h-4 w-4 animate-spin" aria-hidden="true" /> : <Printer className="h-4 w-4" aria-hidden="true" />}
          Imprimir Ticket de Prueba
        </button>
      </section>

      {message && (
        <div data-testid="printer-test-message" role={message.kind === 'error' ? 'alert' : 'status'}
          className={`flex items-start gap-2 rounded-lg border px-3 py-2 text-sm ${message.kind === 'success'
            ? 'border-emerald-500/50 bg-emerald-500/10 text-emerald-300' : 'border-rose-500/50 bg-rose-500/10 text-rose-300'}`}>
          {message.kind === 'success' ? <CheckCircle2 className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" /> : <AlertCircle className="mt-0.5 h-4 w-4 shrink-0" aria-hidden="true" />}
          <span data-testid="printer-test-message-text" className="flex-1">{message.text}</span>
          <button type="button" onClick={() => setMessage(null)} className="text-xs underline">Cerrar</button>
        </div>
      )}
    </div>
  );
}
