import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { DEFAULT_WORKSHOP_SETTINGS, SAMPLE_WORK_ORDER } from '../store/defaults';
import type { WorkshopSettings } from '../store/types';
import { isHost } from '../host/detect';
import { SAMPLE_PRINTERS, getPrinters, testPrinter } from './hostBridge';
import { printClosingReceipt, printSaleReceipt, printServiceReceipt, resolvePrintOptions } from './printReceipts';
import { buildServiceReceipt } from './serviceReceipt';

const invoke = vi.fn();
vi.mock('../host/invoke', () => ({ invoke: (...args: unknown[]) => invoke(...args) }));

const print = vi.fn();
const settings: WorkshopSettings = { ...DEFAULT_WORKSHOP_SETTINGS, thermal_printer_name: 'POS-80', ticket_width: '58mm', auto_cut: true };

function enterHost(inside: boolean) {
  const win: Record<string, unknown> = { print };
  if (inside) win.__QUINTAVELLORO_IPC__ = {};
  vi.stubGlobal('window', win);
}

beforeEach(() => {
  invoke.mockReset();
  print.mockReset();
});
afterEach(() => vi.unstubAllGlobals());

describe('outside the host', () => {
  beforeEach(() => enterHost(false));

  it('lists the sample printers and only simulates the test ticket', async () => {
    expect(isHost()).toBe(false);
    expect(await getPrinters()).toEqual(SAMPLE_PRINTERS);
    expect(SAMPLE_PRINTERS[0]).toEqual({ name: 'Impresora Térmica Predeterminada', is_default: true });
    expect(await testPrinter('', '58mm')).toEqual({
      success: true, silent: false, message: '[Simulación Navegador] Ticket de prueba enviado a impresora predeterminada (58mm)',
    });
    expect(invoke).not.toHaveBeenCalled();
  });

  it('opens the browser print dialog for each receipt', async () => {
    const result = await printServiceReceipt(SAMPLE_WORK_ORDER, null, settings);
    expect(result).toEqual({ success: true, silent: false, message: 'Vista previa de impresión activada en el navegador.' });
    expect(print).toHaveBeenCalledTimes(1);
    expect(invoke).not.toHaveBeenCalled();
  });
});

describe('inside the host', () => {
  beforeEach(() => enterHost(true));

  it('keeps the host printer list as given, falls back to samples on a rejection', async () => {
    invoke.mockResolvedValueOnce([]);
    expect(await getPrinters()).toEqual([]);
    expect(invoke).toHaveBeenCalledWith('get_printers', {});
    invoke.mockResolvedValueOnce(null);
    expect(await getPrinters()).toEqual([]);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    invoke.mockRejectedValueOnce('sin PowerShell');
    expect(await getPrinters()).toEqual(SAMPLE_PRINTERS);
  });

  it('sends the test ticket with a null printer for an empty name and passes host texts through', async () => {
    invoke.mockResolvedValueOnce('Ticket de prueba enviado');
    expect(await testPrinter('', '80mm')).toEqual({ success: true, silent: true, message: 'Ticket de prueba enviado' });
    expect(invoke).toHaveBeenCalledWith('test_thermal_printer', { printerName: null, ticketWidth: '80mm' });
    invoke.mockRejectedValueOnce('');
    expect(await testPrinter('X')).toEqual({ success: false, silent: true, message: 'Error al imprimir ticket de prueba' });
  });

  it('prints the service receipt text with the resolved options', async () => {
    invoke.mockResolvedValueOnce('');
    const result = await printServiceReceipt(SAMPLE_WORK_ORDER, null, settings, { ticketWidth: '80mm', autoCut: false });
    expect(result).toEqual({ success: true, silent: true, message: 'Ticket impreso silenciosamente con éxito.' });
    expect(invoke).toHaveBeenCalledWith('print_thermal_text', {
      printerName: 'POS-80', text: buildServiceReceipt(SAMPLE_WORK_ORDER, null, settings, '80mm'), cutPaper: false, openDrawer: false,
      docName: `QUINTAVELLORO_${SAMPLE_WORK_ORDER.order_number}`,
    });
    expect(print).not.toHaveBeenCalled();
  });

  it('reports a host error unchanged, with silent true', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    invoke.mockRejectedValueOnce('La impresora "POS-80" no existe');
    expect(await printServiceReceipt(SAMPLE_WORK_ORDER, null, settings))
      .toEqual({ success: false, silent: true, message: 'La impresora "POS-80" no existe' });
    invoke.mockRejectedValueOnce(new Error(''));
    expect(await printSaleReceipt({ id: 'sale_1', date: SAMPLE_WORK_ORDER.created_at, items: [], total: 0, customerName: '', paymentMethod: 'CASH' }, settings))
      .toEqual({ success: false, silent: true, message: 'Error al imprimir ticket de venta.' });
    const docName = invoke.mock.calls[1][1].docName;
    expect(docName).toBe('TICKET_sale_1');
  });

  it('sends the closing receipt without drawer kick under its own document name', async () => {
    invoke.mockResolvedValueOnce('OK host');
    const closing = {
      id: 'c', closing_date: '2026-03-05', technician_name: 'T', total_incomes: 0, total_expenses: 0, expected_cash: 0, actual_cash: 0,
      difference: 0, income_breakdown: { repair_advances: 0, repair_deliveries: 0, direct_sales: 0 },
      expense_breakdown: { petty_cash_expenses: 0, parts_purchases: 0, withdrawals: 0 }, notes: '', created_at: SAMPLE_WORK_ORDER.created_at, synced: false,
    };
    expect(await printClosingReceipt(closing, { ...settings, thermal_printer_name: '' }, { openDrawer: true }))
      .toEqual({ success: true, silent: true, message: 'OK host' });
    expect(invoke.mock.calls[0][1]).toMatchObject({ printerName: null, openDrawer: false, cutPaper: true, docName: 'ARQUEO_2026-03-05' });
  });
});

describe('option resolution', () => {
  it.each([
    [{}, {}, { widthText: '80mm', printerName: null, cutPaper: true, openDrawer: false }],
    [{ ticket_width: '58mm', thermal_printer_name: 'A', auto_cut: false }, {}, { widthText: '58mm', printerName: 'A', cutPaper: false, openDrawer: false }],
    [{ ticket_width: '58mm', thermal_printer_name: 'A', auto_cut: false }, { ticketWidth: '80mm', printerName: 'B', autoCut: true, openDrawer: true },
      { widthText: '80mm', printerName: 'B', cutPaper: true, openDrawer: true }],
    [{ auto_cut: null }, { printerName: '' }, { widthText: '80mm', printerName: null, cutPaper: true, openDrawer: false }],
  ])('settings %j with options %j', (fields, options, expected) => {
    const row = { ...DEFAULT_WORKSHOP_SETTINGS, ticket_width: '', thermal_printer_name: '', ...fields } as unknown as WorkshopSettings;
    expect(resolvePrintOptions(row, options)).toEqual(expected);
  });
});
