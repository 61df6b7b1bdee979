// Texts that name the platform follow the host the page runs in: Linux's in the Linux host,
// the Windows texts in a host that names no platform and in the browser.
import { renderToStaticMarkup } from 'react-dom/server';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { PrinterSettingsPanel } from '../admin/PrinterSettingsPanel';
import { UpdatesPanel } from '../admin/UpdatesPanel';
import { CashClosingDialog } from '../till/CashClosingDialog';
import { DEFAULT_WORKSHOP_SETTINGS, SAMPLE_WORK_ORDER } from '../store/defaults';
import type { WorkshopSettings } from '../store/types';
import { buildServiceReceipt } from './serviceReceipt';
import { ThermalTicketPreview } from './ThermalTicketPreview';

const settings: WorkshopSettings = { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], thermal_printer_name: '' };

afterEach(() => vi.unstubAllGlobals());

describe('platform texts', () => {
  it.each<[string, Record<string, unknown> | null, string, string | null, string, string]>([
    ['the browser', null, 'QUINTAVELLORO v1.0 — Windows Nativo', null, 'Predeterminada de Windows', 'Imprimir usando vista previa de Windows'],
    ['a host naming no platform', {}, 'QUINTAVELLORO v1.0 — Windows Nativo', 'Windows Nativo', 'Predeterminada de Windows',
      'Imprimir usando vista previa de Windows'],
    ['the Linux host', { platform: 'linux' }, 'QUINTAVELLORO v1.0 — Linux Nativo', 'Linux Nativo', 'Predeterminada de Linux',
      'Imprimir usando vista previa de Linux'],
  ])('in %s', (_name, channel, closingLine, badge, defaultPrinter, previewTitle) => {
    vi.stubGlobal('window', channel ? { __QUINTAVELLORO_IPC__: channel } : {});
    expect(buildServiceReceipt(SAMPLE_WORK_ORDER, null, settings, '80mm').split('\n').at(-1)).toBe(closingLine);

    const html = renderToStaticMarkup(<ThermalTicketPreview order={SAMPLE_WORK_ORDER} customer={null} settings={settings} onClose={() => {}} />);
    expect(html.includes('Nativo</span>')).toBe(badge !== null);
    if (badge) expect(html).toContain(`>${badge}</span>`);
    expect(html).toContain(`Impresora: ${defaultPrinter}`);
    expect(html).toContain(`title="${previewTitle}"`);
    expect(html).not.toContain(channel?.platform === 'linux' ? 'Windows' : 'Linux');
  });

  const windowsPanels = ['Impresión Térmica Silenciosa Windows', 'impresión de Windows (<code', '>winspool.drv</code>',
    'Seleccionar Impresora Detectada en Windows', '>(Impresora predeterminada de Windows)</option>',
    'está instalada en Windows, aparecerá', '>Instalador nativo Windows NSIS personalizado en español con persistencia garantizada de datos locales.</li>'];
  it.each<[string, Record<string, unknown> | null, string[]]>([
    ['the browser', null, windowsPanels],
    ['a host naming no platform', {}, [...windowsPanels, '>Windows Nativo</span>']],
    ['the Linux host', { platform: 'linux' }, ['Impresión Térmica Silenciosa Linux', 'impresión de Linux (<code', '>CUPS</code>',
      'Seleccionar Impresora Detectada en Linux', '>(Impresora predeterminada de Linux)</option>', 'está instalada en Linux, aparecerá',
      'Programa nativo Linux', '>Linux Nativo</span>']],
  ])('the printer tab, the updates tab and the cash closing in %s', (_name, channel, texts) => {
    vi.stubGlobal('window', channel ? { __QUINTAVELLORO_IPC__: channel } : {});
    const html = [
      <PrinterSettingsPanel settings={settings} onChange={() => {}} />,
      <UpdatesPanel settings={settings} onChange={() => {}} />,
      <CashClosingDialog settings={settings} onClose={() => {}} />,
    ].map((element) => renderToStaticMarkup(element)).join('');
    for (const text of texts) expect(html).toContain(text);
    expect(html).not.toMatch(channel?.platform === 'linux' ? /Windows|winspool|NSIS/ : /Linux|CUPS/);
  });
});
