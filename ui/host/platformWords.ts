// Every word of the interface that names the platform the program runs on, on screen and on
// paper. The Linux host gets Linux's; the Windows host and the browser keep the Windows texts.
import { hostPlatform, type HostPlatform } from './detect';

export interface PlatformWords {
  /** The badge beside a title inside the host, and the end of a receipt's closing line. */
  native: string;
  /** What the printer line says when no printer is chosen. */
  defaultPrinter: string;
  /** The tooltip of the browser's print with its preview. */
  printPreviewTitle: string;
  /** The label of the drop-down of detected printers. */
  detectedPrintersLabel: string;
  /** The drop-down's option for the system's default printer. */
  defaultPrinterOption: string;
}

const WORDS: Record<HostPlatform, PlatformWords> = {
  windows: {
    native: 'Windows Nativo',
    defaultPrinter: 'Predeterminada de Windows',
    printPreviewTitle: 'Imprimir usando vista previa de Windows',
    detectedPrintersLabel: 'Seleccionar Impresora Detectada en Windows',
    defaultPrinterOption: '(Impresora predeterminada de Windows)',
  },
  linux: {
    native: 'Linux Nativo',
    defaultPrinter: 'Predeterminada de Linux',
    printPreviewTitle: 'Imprimir usando vista previa de Linux',
    detectedPrintersLabel: 'Seleccionar Impresora Detectada en Linux',
    defaultPrinterOption: '(Impresora predeterminada de Linux)',
  },
};

export function platformWords(): PlatformWords {
  return WORDS[hostPlatform()];
}
