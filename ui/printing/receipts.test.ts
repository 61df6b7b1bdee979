import { describe, expect, it } from 'vitest';
import type { CashClosing, Customer, SaleReceipt, WorkOrder, WorkshopSettings } from '../store/types';
import { DEFAULT_ACCESSORIES, DEFAULT_CHECKLIST, DEFAULT_WORKSHOP_SETTINGS } from '../store/defaults';
import { buildClosingReceipt } from './closingReceipt';
import { fitLine, money } from './receiptFormat';
import { buildSaleReceipt } from './saleReceipt';
import { buildServiceReceipt } from './serviceReceipt';

// Codes written out byte by byte, apart from the module under test.
const C = '\x1b\x61\x01';
const L = '\x1b\x61\x00';
const B1 = '\x1b\x45\x01';
const B0 = '\x1b\x45\x00';
const local = (y: number, mo: number, d: number, h: number, mi: number, s: number) =>
  new Date(y, mo - 1, d, h, mi, s).toISOString();

const settings: WorkshopSettings = {
  ...DEFAULT_WORKSHOP_SETTINGS,
  name: 'Taller Ñandú',
  slogan: 'Reparación rápida',
  tax_id: 'J-123',
  phone: '555-0101',
  address: 'Calle Mayor 1',
  currency_symbol: '€',
  warranty_terms: 'Cubre defectos de fábrica.',
  receipt_disclaimer: 'Retirar en 60 días.',
};

const order: WorkOrder = {
  id: 'wo_1', order_number: 'OT-2026-0007', customer_id: 'cust_1', brand: 'Samsung', model: 'Galaxy A54',
  exact_model: 'SM-A546E', color: 'Negro', imei_or_serial: '356789012345678', security_type: 'PIN',
  security_code: '4321', security_pattern: [], reported_issue: 'Pantalla rota por caída accidental, no enciende y además no carga con ningún cable',
  technical_diagnosis: '', internal_notes: '', status: 'RECEIVED', checklist: { ...DEFAULT_CHECKLIST },
  accessories: { ...DEFAULT_ACCESSORIES }, used_parts: [], labor_price: 40, parts_total: 110.5, discount: 5,
  total_price: 145.5, advance_payment: 20, remaining_balance: 125.5, assigned_technician: 'Técnico Master',
  warranty_days: 30, customer_signature: '', created_at: local(2026, 3, 5, 9, 7, 2), updated_at: local(2026, 3, 5, 9, 7, 2),
  synced: false,
};

const customer: Customer = { id: 'cust_1', name: 'José Pérez', phone: '0414-555', document_id: 'V-99', created_at: order.created_at };

describe('fitLine and money', () => {
  it.each([
    ['TOTAL ESTIMADO', '$150.00', 32, 'TOTAL ESTIMADO' + ' '.repeat(11) + '$150.00'],
    ['EFECTIVO REAL DECLARADO:', '$1500.00', 32, 'EFECTIVO REAL DECLARADO' + ' ' + '$1500.00'],
    ['Etiqueta', 'x'.repeat(31), 32, ' ' + 'x'.repeat(31)],
    ['Etiqueta', 'x'.repeat(33), 32, ' ' + 'x'.repeat(33)],
    ['Año', '€1.00', 10, 'Año' + '  ' + '€1.00'],
  ])('fitLine(%j, %j, %i)', (left, right, width, expected) => {
    expect(fitLine(left, right, width)).toBe(expected);
  });

  it.each([
    [5, '$', '$5.00'], [-5, '$', '$-5.00'], [1.005, '$', '$1.00'], [0.125, 'Bs', 'Bs0.13'], [12.5, '', '$12.50'], [1e6, '€', '€1000000.00'],
  ])('money(%s, %j)', (amount, symbol, expected) => {
    expect(money(amount, symbol)).toBe(expected);
  });
});

describe('service receipt', () => {
  const expected48 = [
    C, B1, 'TALLER ÑANDÚ', B0, 'Reparación rápida', 'RIF/NIT: J-123', 'Telf: 555-0101', 'Calle Mayor 1', '-'.repeat(48),
    B1, 'COMPROBANTE DE SERVICIO', 'ORDEN: OT-2026-0007', B0, 'Fecha: 5/3/2026, 9:07:02', '-'.repeat(48),
    L, B1 + 'DATOS DEL CLIENTE:' + B0, 'Cliente: José Pérez', 'Telf:    0414-555', 'Doc. ID: V-99', '-'.repeat(48),
    B1 + 'EQUIPO EN SERVICIO:' + B0, 'Modelo:  Samsung Galaxy A54', 'Exacto:  SM-A546E', 'Serial:  356789012345678',
    'Color:   Negro', 'Acceso:  PIN: Registrado', 'Falla reportada:',
    '"Pantalla rota por caída accidental, no enciende y además no carga con ningún cable"', '-'.repeat(48),
    B1 + 'DETALLE DE COSTOS:' + B0,
    'Mano de obra / Rev.                       €40.00',
    'Repuestos / Piezas                       €110.50',
    'Descuento aplicado                        -€5.00',
    'TOTAL ESTIMADO                           €145.50',
    'Abono entregado                           €20.00',
    B1, 'SALDO PENDIENTE                          €125.50', B0, '-'.repeat(48),
    'Garantia: 30 dias sobre trabajo realizado.', 'Cubre defectos de fábrica.', 'Retirar en 60 días.', '-'.repeat(48),
    C, '\n', '_'.repeat(26), 'Firma de Conformidad Cliente', '\n', 'Comprobante emitido por Taller Ñandú',
    'QUINTAVELLORO v1.0 — Windows Nativo',
  ].join('\n');

  it('lays out a full order at 48 columns', () => {
    const text = buildServiceReceipt(order, customer, settings, '80mm');
    expect(text).toBe(expected48);
    expect(text).not.toContain('4321');
    expect(text.endsWith('Windows Nativo')).toBe(true);
  });

  it('uses 32 columns only for "58mm"', () => {
    const text = buildServiceReceipt(order, customer, settings, '58mm');
    const lines = text.split('\n');
    expect(lines).toContain('-'.repeat(32));
    expect(lines).toContain('TOTAL ESTIMADO           €145.50');
    expect(lines).toContain('_'.repeat(26));
    for (const other of ['', '80mm', '57mm']) {
      expect(buildServiceReceipt(order, customer, settings, other)).toBe(expected48);
    }
  });

  it('prefers the embedded customer, falls back to replacement texts, skips zero amounts', () => {
    const bare: WorkOrder = {
      ...order, labor_price: 0, parts_total: 0, discount: 0, total_price: 0, advance_payment: 0, remaining_balance: 0,
      exact_model: '', imei_or_serial: '', color: '', security_type: 'PATTERN', security_pattern: [1, 2, 3],
    };
    const empty: WorkshopSettings = { ...settings, name: '', slogan: '', tax_id: '', phone: '', address: '', currency_symbol: '', warranty_terms: '', receipt_disclaimer: '' };
    const noCustomer = buildServiceReceipt(bare, null, empty, '58mm');
    expect(noCustomer).toBe([
      C, B1, 'MI TALLER', B0, '-'.repeat(32), B1, 'COMPROBANTE DE SERVICIO', 'ORDEN: OT-2026-0007', B0,
      'Fecha: 5/3/2026, 9:07:02', '-'.repeat(32), L, B1 + 'DATOS DEL CLIENTE:' + B0, 'Cliente: Cliente', 'Telf:    No registrado',
      '-'.repeat(32), B1 + 'EQUIPO EN SERVICIO:' + B0, 'Modelo:  Samsung Galaxy A54', 'Acceso:  Patron [OK]', 'Falla reportada:',
      `"${order.reported_issue}"`, '-'.repeat(32), B1 + 'DETALLE DE COSTOS:' + B0,
      'TOTAL ESTIMADO             $0.00', 'Abono entregado            $0.00', B1, 'SALDO PENDIENTE            $0.00', B0,
      '-'.repeat(32), 'Garantia: 30 dias sobre trabajo realizado.', '-'.repeat(32), C, '\n', '_'.repeat(26),
      'Firma de Conformidad Cliente', '\n', 'Comprobante emitido por QUINTAVELLORO', 'QUINTAVELLORO v1.0 — Windows Nativo',
    ].join('\n'));

    const embedded = buildServiceReceipt({ ...bare, security_type: 'NONE', customer: { name: 'Ana Copia', phone: '777' } }, customer, settings);
    expect(embedded).toContain('\nCliente: Ana Copia\nTelf:    777\nDoc. ID: V-99\n');
    expect(embedded).toContain('\nAcceso:  Sin clave\n');
  });
});

describe('closing receipt', () => {
  const closing: CashClosing = {
    id: 'close_2026-03-05_1', closing_date: '2026-03-05', technician_name: 'Lucía', total_incomes: 320, total_expenses: 45.5,
    expected_cash: 274.5, actual_cash: 287, difference: 12.5,
    income_breakdown: { repair_advances: 100, repair_deliveries: 150, direct_sales: 70 },
    expense_breakdown: { petty_cash_expenses: 45.5, parts_purchases: 0, withdrawals: 0 },
    notes: 'Todo en orden', created_at: local(2026, 3, 5, 19, 5, 9), synced: false,
  };

  it('lays out a surplus at 32 columns', () => {
    const E = '='.repeat(32);
    const D = '-'.repeat(32);
    expect(buildClosingReceipt(closing, settings, '58mm')).toBe([
      C, B1, 'TALLER ÑANDÚ', 'CIERRE DE CAJA DIARIO (ARQUEO)', B0, 'Fecha Cierre: 2026-03-05', 'Hora: 19:05:09', 'Responsable: Lucía', E,
      L, B1 + 'INGRESOS REGISTRADOS:' + B0,
      'Abonos Iniciales OT:     €100.00',
      'Cobros Entregas OT:      €150.00',
      'Ventas Mostrador POS:     €70.00',
      D, B1, 'TOTAL INGRESOS (+):      €320.00', B0, E,
      B1 + 'EGRESOS / SALIDAS DE CAJA:' + B0,
      'Caja Chica / Gastos:      €45.50',
      D, B1, 'TOTAL EGRESOS (-):        €45.50', B0, E,
      B1, 'TOTAL ESPERADO:          €274.50', 'EFECTIVO REAL DECLARADO: €287.00', D, 'SOBRANTE DE CAJA:        +€12.50', B0, E,
      'Observaciones:', '"Todo en orden"', D, C, '\n\n', '_'.repeat(22), 'Firma Tecnico: Lucía', '\n\n', '_'.repeat(22),
      'Firma Administrador / Supervisor', '\n', 'QUINTAVELLORO v1.0 — Control Financiero',
    ].join('\n'));
  });

  it.each([
    [0, 'ESTADO CAJA:' + ' '.repeat(21) + 'CUADRADA (0.00)'],
    [-3, 'FALTANTE DE CAJA:' + ' '.repeat(25) + '-€3.00'],
    [0.001, 'SOBRANTE DE CAJA:' + ' '.repeat(25) + '+€0.00'],
  ])('difference %s gives its state line at 48 columns', (difference, line) => {
    const text = buildClosingReceipt({ ...closing, difference, notes: '', expense_breakdown: { petty_cash_expenses: 0, parts_purchases: 8, withdrawals: 2 } }, settings);
    const lines = text.split('\n');
    expect(lines).toContain(line);
    expect(lines).toContain('Compras Repuestos:' + ' '.repeat(25) + '€8.00');
    expect(lines).toContain('Retiros Autorizados:' + ' '.repeat(23) + '€2.00');
    expect(text).not.toContain('Observaciones:');
  });
});

describe('sale receipt', () => {
  const part = (name: string, sale_price: number) => ({
    id: 'part_1', sku: 'SKU-1', name, category: 'ACCESSORY' as const, compatible_models: [], cost_price: 1, sale_price,
    stock: 3, min_stock: 1, synced: false, updated_at: order.created_at,
  });
  const sale: SaleReceipt = {
    id: 'sale_1700', date: local(2026, 12, 24, 18, 30, 0), total: 31, customerName: '', paymentMethod: 'CARD',
    items: [{ part: part('Cable USB-C trenzado de alta resistencia 2 metros', 8), quantity: 2 }, { part: part('Funda', 15), quantity: 1 }],
  };

  it('lays out a card sale at 32 columns, cutting long item names', () => {
    const D = '-'.repeat(32);
    expect(buildSaleReceipt(sale, settings, '58mm')).toBe([
      C, B1, 'TALLER ÑANDÚ', B0, 'Reparación rápida', 'RIF/NIT: J-123', 'Telf: 555-0101', 'Calle Mayor 1', D,
      B1, 'TICKET DE VENTA DIRECTA', 'FOLIO: sale_1700', B0, 'Fecha: 24/12/2026, 18:30:00', 'Cliente: Cliente Mostrador', 'Pago: CARD', D,
      L, 'DESCRIPCION / CANT       IMPORTE', D,
      'Cable USB-C trenzado de alta res',
      '  2 x €8.00               €16.00',
      'Funda',
      '  1 x €15.00              €15.00',
      D, B1, 'TOTAL PAGADO:             €31.00', B0, D, 'Retirar en 60 días.', D, C, '¡Gracias por su preferencia!', 'Taller Ñandú', '\n',
    ].join('\n'));
  });

  it('ends with the name and two line feeds, without disclaimer lines when none is set', () => {
    const text = buildSaleReceipt({ ...sale, customerName: 'Marta' }, { ...settings, receipt_disclaimer: '', name: '' });
    expect(text.endsWith('¡Gracias por su preferencia!\nQUINTAVELLORO\n\n')).toBe(true);
    expect(text).toContain('\nCliente: Marta\n');
    expect(text).toContain('\nMI TALLER\n');
    expect(text.split('\n')).toContain('TOTAL PAGADO:' + ' '.repeat(29) + '€31.00');
  });
});
