// The A4 service sheet: checklist marks and labels, unlock data, customer fall-backs and amounts.
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import { DEFAULT_CHECKLIST, DEFAULT_WORKSHOP_SETTINGS, SAMPLE_WORK_ORDER } from '../store/defaults';
import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';
import { ServiceSheetA4 } from './ServiceSheetA4';
import { checklistKeyLabel, checklistMark, securityText } from './serviceSheet';

const settings: WorkshopSettings = { ...DEFAULT_WORKSHOP_SETTINGS, name: 'Taller Ñandú', currency_symbol: 'S/', email: '', tax_id: 'J-1', phone: '0212' };
const order = (changes: Partial<WorkOrder>): WorkOrder => ({ ...SAMPLE_WORK_ORDER, checklist: { ...DEFAULT_CHECKLIST }, ...changes });
const sheetText = (o: WorkOrder, customer?: Customer | null) =>
  renderToStaticMarkup(<ServiceSheetA4 order={o} settings={settings} customer={customer} onClose={() => {}} />)
    .replace(/<!-- -->/g, '').replace(/<[^>]+>/g, '\n').split('\n').map((line) => line.trim()).filter(Boolean).join('|');

describe('A4 service sheet', () => {
  it.each<[unknown, string, string]>([
    ['OK', '✓ OK', 'green'], ['DAMAGED', '✗ DAÑADO', 'red'], ['NOT_WORKING', '⚠ NO FUNCIONA', 'amber'],
    ['NOT_APPLICABLE', '- N/A', 'gray'], ['NOT_TESTED', '? NO PROBADO', 'gray'], ['ROTO', '? NO PROBADO', 'gray'], [undefined, '? NO PROBADO', 'gray'],
  ])('state %s is marked %s', (state, mark, colour) => {
    expect(checklistMark(state).mark).toBe(mark);
    expect(checklistMark(state).tone).toContain(colour);
  });

  it.each([['front_glass', 'Front Glass:'], ['face_id_biometrics', 'Face Id Biometrics:'], ['sim_tray', 'Sim Tray:']])('key %s reads %s', (key, label) => {
    expect(checklistKeyLabel(key)).toBe(label);
  });

  it.each<[Partial<WorkOrder>, string]>([
    [{ security_type: 'PATTERN', security_pattern: [1, 5, 9] }, 'Patrón [1-5-9]'],
    [{ security_type: 'PATTERN', security_pattern: [] }, 'Patrón [Configurado]'],
    [{ security_type: 'PIN', security_code: '0852' }, 'PIN/Clave: 0852'],
    [{ security_type: 'PASSWORD', security_code: 'clave' }, 'PIN/Clave: clave'],
    [{ security_type: 'NONE' }, 'Sin clave'],
  ])('unlock data %j', (changes, text) => {
    expect(securityText(order(changes))).toBe(text);
  });

  it('a new order: twenty cells (the notes left out), fall-backs for the missing details, amounts of 0.00, no discount line', () => {
    const text = sheetText(order({ checklist: { ...DEFAULT_CHECKLIST, front_glass: 'DAMAGED', notes: 'rayón' }, technical_diagnosis: '', exact_model: '',
      imei_or_serial: '', assigned_technician: '', labor_price: 0, parts_total: 0, discount: 0 }), null);
    expect(text.match(/\? NO PROBADO/g)).toHaveLength(19);
    expect(text).toContain('Front Glass:|✗ DAÑADO');
    expect(text).not.toContain('rayón');
    expect(text).toContain('Pendiente por revisión detallada en mesa de trabajo.');
    expect(text).toContain('Modelo Exacto:|N/A');
    expect(text).toContain('IMEI / Serial:|No registrado');
    expect(text).toContain('Nombre:|Cliente|');
    expect(text).toContain('Mano de Obra:|S/0.00|Repuestos:|S/0.00');
    expect(text).not.toContain('Descuento');
    expect(text).toContain('Taller QUINTAVELLORO|Técnico Receptor');
    expect(text).toContain('RUT/RIF: J-1 | Telf: 0212 | Email:|');
    expect(text).toContain('ESTADO: RECEIVED');
  });

  it('the embedded customer comes first, then the record; a discount shows in red', () => {
    const customer: Customer = { id: 'c', name: 'Registro', phone: '0414', document_id: 'V-1', address: 'Calle 1', created_at: '' };
    const text = sheetText(order({ customer: { name: 'Remoto' }, discount: 5, total_price: 20, advance_payment: 5, remaining_balance: 15 }), customer);
    expect(text).toContain('Nombre:|Remoto|Teléfono:|0414|Doc. Identidad:|V-1|Dirección:|Calle 1');
    expect(text).toContain('Descuento: -S/5.00|TOTAL: S/20.00|Abono Inicial: S/5.00|SALDO A CANCELAR: S/15.00');
    expect(sheetText(order({ checklist: undefined as never }))).not.toContain('NO PROBADO');
  });
});
