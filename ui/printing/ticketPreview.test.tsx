// What the on-screen ticket and the print prompt show, read from their rendered markup.
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { DEFAULT_ACCESSORIES, DEFAULT_CHECKLIST, DEFAULT_WORKSHOP_SETTINGS } from '../store/defaults';
import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';
import { PrintPromptDialog } from './PrintPromptDialog';
import { ThermalTicketPreview } from './ThermalTicketPreview';

const settings: WorkshopSettings = { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], name: 'Taller Ñandú', currency_symbol: '€', ticket_width: '80mm' };

const order: WorkOrder = {
  id: 'wo_1', order_number: 'OT-2026-0007', customer_id: 'cust_1', brand: 'Samsung', model: 'Galaxy A54',
  exact_model: 'SM-A546E', color: 'Negro', imei_or_serial: '356789012345678', security_type: 'PIN',
  security_code: '4321', security_pattern: [2, 5, 8], reported_issue: 'No carga', technical_diagnosis: '',
  internal_notes: '', status: 'RECEIVED', checklist: { ...DEFAULT_CHECKLIST }, accessories: { ...DEFAULT_ACCESSORIES },
  used_parts: [], labor_price: 40, parts_total: 0, discount: 5, total_price: 35, advance_payment: 10,
  remaining_balance: 25, assigned_technician: 'Técnico Master', warranty_days: 30, customer_signature: '',
  created_at: '2026-03-05T09:07:02.000Z', updated_at: '2026-03-05T09:07:02.000Z', synced: false,
};

const customer: Customer = { id: 'cust_1', name: 'José Pérez', phone: '0414-555', document_id: 'V-99', created_at: order.created_at };

/** The texts of the markup, one per text node, entities decoded. */
function texts(html: string): string[] {
  return html.replace(/<!-- -->/g, '').split(/<[^>]+>/)
    .map((text) => text.replace(/&quot;/g, '"').replace(/&#x27;/g, "'").replace(/&amp;/g, '&').trim())
    .filter((text) => text !== '');
}

const preview = (o: WorkOrder, c: Customer | null, s: WorkshopSettings = settings) =>
  renderToStaticMarkup(<ThermalTicketPreview order={o} customer={c} settings={s} onClose={() => {}} />);

describe('the on-screen ticket', () => {
  it.each<[string, WorkOrder, Customer | null, string[], string[]]>([
    ['no customer anywhere', order, null, ['Nombre: Cliente Mostrador', 'Teléfono: No registrado'], ['Doc. ID:']],
    ['the customer record', order, customer, ['Nombre: José Pérez', 'Teléfono: 0414-555', 'Doc. ID: V-99'], ['Cliente Mostrador']],
    ['an embedded customer before the record', { ...order, customer: { name: 'Ana Copia', phone: '777' } }, customer,
      ['Nombre: Ana Copia', 'Teléfono: 777', 'Doc. ID: V-99'], ['Nombre: José Pérez']],
  ])('names %s', (_, o, c, shown, absent) => {
    const lines = texts(preview(o, c));
    for (const line of shown) expect(lines).toContain(line);
    for (const text of absent) expect(lines.join('\n')).not.toContain(text);
  });

  it.each([
    ['PIN', 'Seguridad: PIN: Registrado'],
    ['PASSWORD', 'Seguridad: PIN: Registrado'],
    ['PATTERN', 'Seguridad: Patrón [Configurado]'],
    ['NONE', 'Seguridad: Sin clave'],
  ] as const)('shows the %s lock without its code', (security_type, line) => {
    const html = preview({ ...order, security_type }, customer);
    expect(texts(html)).toContain(line);
    expect(html).not.toContain('4321');
    expect(texts(html)).not.toContain('2 ➔ 5 ➔ 8');
  });

  it.each([
    ['a signed order', 'data:image/png;base64,iVBORw0KGgo=', 'Firma de Conformidad', 'Firma del Cliente'],
    ['an unsigned order', '', 'Firma del Cliente', 'Firma de Conformidad'],
  ])('signs %s', (_, customer_signature, caption, otherCaption) => {
    const html = preview({ ...order, customer_signature }, customer);
    expect(texts(html)).toContain(caption);
    expect(texts(html)).not.toContain(otherCaption);
    expect(html.includes('alt="Firma cliente"')).toBe(customer_signature !== '');
  });

  it.each([
    ['58mm', 'ticket-58mm'], ['80mm', 'ticket-80mm'], ['', 'ticket-80mm'],
  ])('starts at the settings width %j', (ticket_width, className) => {
    const html = preview(order, customer, { ...settings, ticket_width: ticket_width as WorkshopSettings['ticket_width'] });
    expect(html).toMatch(new RegExp(`id="thermal-receipt"[^>]*class="${className} `));
  });

  it('lists only the costs that are set, in the stored currency symbol', () => {
    const lines = texts(preview(order, customer));
    const costs = lines.slice(lines.indexOf('DETALLE DE COSTOS:'), lines.indexOf('TÉRMINOS Y CONDICIONES:'));
    expect(costs).toEqual([
      'DETALLE DE COSTOS:', 'Mano de Obra / Revisión:', '€40.00', 'Descuento Aplicado:', '-€5.00',
      'TOTAL ESTIMADO:', '€35.00', 'Abono Entregado:', '€10.00', 'SALDO PENDIENTE:', '€25.00',
    ]);
    const bare = texts(preview(order, customer, { ...settings, currency_symbol: '' }));
    expect(bare).toContain('35.00');
  });
});

describe('the print prompt', () => {
  const prompt = (extra: { documentIdentifier?: string; details?: string; isOpen?: boolean }) => renderToStaticMarkup(
    <PrintPromptDialog isOpen={extra.isOpen ?? true} documentType="Ticket de Orden de Reparación" onConfirmPrint={() => {}} onSkip={() => {}}
      documentIdentifier={extra.documentIdentifier} details={extra.details} />,
  );

  it.each([
    ['with badge and details', { documentIdentifier: 'Orden #OT-2026-0007', details: 'Dispositivo: Samsung Galaxy A54 • Total: €35.00' }],
    ['without them', {}],
  ])('shows the document %s', (_, extra: { documentIdentifier?: string; details?: string }) => {
    const lines = texts(prompt(extra));
    expect(lines.slice(0, 4)).toEqual([
      '¿Deseas imprimir este documento?', 'La operación se guardó correctamente en el sistema.', 'Ticket de Orden de Reparación',
      ...(extra.documentIdentifier ? [extra.documentIdentifier] : ['Datos guardados en la base local sin duplicados.']),
    ]);
    expect(lines.includes('Orden #OT-2026-0007')).toBe(!!extra.documentIdentifier);
    expect(lines.includes('Dispositivo: Samsung Galaxy A54 • Total: €35.00')).toBe(!!extra.details);
  });

  it('renders nothing while closed', () => {
    expect(prompt({ isOpen: false })).toBe('');
  });
});
