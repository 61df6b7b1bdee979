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
  /** The heading of the printer tab's box on silent printing. */
  silentPrintingHeading: string;
  /** Whose print queue that box names, and the queue's own name (set in code type). */
  printQueueOwner: string;
  printQueueName: string;
  /** The end of the hint under the drop-down: where a printer is installed. */
  installedOn: string;
  /** The installed version's note on how the program is installed and updated. */
  installerNote: string;
}

const WORDS: Record<HostPlatform, PlatformWords> = {
  windows: {
    native: 'Windows Nativo',
    defaultPrinter: 'Predeterminada de Windows',
    printPreviewTitle: 'Imprimir usando vista previa de Windows',
    detectedPrintersLabel: 'Seleccionar Impresora Detectada en Windows',
    defaultPrinterOption: '(Impresora predeterminada de Windows)',
    silentPrintingHeading: 'Impresión Térmica Silenciosa Windows',
    printQueueOwner: 'Windows',
    printQueueName: 'winspool.drv',
    installedOn: 'instalada en Windows',
    installerNote: 'Instalador nativo Windows NSIS personalizado en español con persistencia garantizada de datos locales.',
  },
  linux: {
    native: 'Linux Nativo',
    defaultPrinter: 'Predeterminada de Linux',
    printPreviewTitle: 'Imprimir usando vista previa de Linux',
    detectedPrintersLabel: 'Seleccionar Impresora Detectada en Linux',
    defaultPrinterOption: '(Impresora predeterminada de Linux)',
    silentPrintingHeading: 'Impresión Térmica Silenciosa Linux',
    printQueueOwner: 'Linux',
    printQueueName: 'CUPS',
    installedOn: 'instalada en Linux',
    installerNote: 'Programa nativo Linux en español que se actualiza a sí mismo con persistencia garantizada de datos locales.',
  },
};

export function platformWords(): PlatformWords {
  return WORDS[hostPlatform()];
}
