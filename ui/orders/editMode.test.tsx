// Editing a stored order: where the form starts, the lock of a warranty re-entry's amounts and what
// an edit writes. The screens that open the form on a stored order come later, so the form and
// its budget tab are rendered here directly.
import { renderToStaticMarkup } from 'react-dom/server';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { DEFAULT_ACCESSORIES, DEFAULT_CHECKLIST, SAMPLE_WORK_ORDER } from '../store/defaults';
import type { WorkOrder, WorkOrderStatus } from '../store/types';
import { FinancesTab } from './FinancesTab';
import { saveWorkOrder } from './saveWorkOrder';
import { WorkOrderForm } from './WorkOrderForm';
import { amountsLocked, initialDraft } from './workOrderDraft';

const LOCK_NOTICE = 'Protección Contable Activa: Esta orden está en reingreso por garantía. Los valores económicos están bloqueados para no alterar ingresos ni arqueos consolidados.';

// Delivered with a balance of 80 collected on delivery, then re-entered under warranty.
const rework: WorkOrder = {
  ...SAMPLE_WORK_ORDER,
  id: 'wo_1700000000000', order_number: 'OT-2025-0042', customer_id: 'cust_7', brand: 'Apple', model: 'iPhone 13',
  exact_model: 'A2482', color: 'Azul', status: 'WARRANTY_REWORK', labor_price: 60, parts_total: 40, discount: 0,
  total_price: 100, advance_payment: 20, remaining_balance: 0, warranty_days: 90,
  delivered_at: '2025-03-01T10:00:00.000Z', warranty_claimed_at: '2025-03-20T10:00:00.000Z', warranty_claim_reason: 'Táctil falla',
  internal_notes: '[GARANTÍA 20/3/2025]: Táctil falla',
  used_parts: [{ part_id: 'part_1', name: 'Pantalla (Garantía)', quantity: 1, cost_price: 30, unit_price: 0 }],
};

const markup = (element: React.ReactElement) => renderToStaticMarkup(element).replace(/<!-- -->/g, '');
const inputTag = (html: string, testId: string) => html.match(new RegExp(`<input[^>]*data-testid="${testId}"[^>]*>`))?.[0] ?? '';

beforeEach(async () => {
  vi.stubGlobal('fetch', vi.fn(async () => { throw new Error('sin servicio'); }));
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
});

describe('where an edit starts', () => {
  it('takes stored values, and the new-order defaults for empty ones', () => {
    const stored: WorkOrder = {
      ...rework, color: '', warranty_days: 0, security_type: '' as WorkOrder['security_type'], assigned_technician: '',
      labor_price: undefined as unknown as number, checklist: undefined as unknown as WorkOrder['checklist'],
      accessories: undefined as unknown as WorkOrder['accessories'], security_pattern: [3, 5, 7], security_code: '0852',
    };
    expect(initialDraft(stored, { brand: 'Samsung', commercial_name: 'Galaxy S24', exact_model: 'SM-S921B' } as never)).toMatchObject({
      customerId: 'cust_7', newCustomerMode: false, deviceSearch: 'Apple iPhone 13', brand: 'Apple', model: 'iPhone 13', exact_model: 'A2482',
      color: 'Negro', warranty_days: 30, security_type: 'NONE', security_pattern: [3, 5, 7], security_code: '0852',
      assigned_technician: 'Técnico Master', internal_notes: rework.internal_notes, labor_price: 0, parts_total: 40, advance_payment: 20,
      checklist: DEFAULT_CHECKLIST, accessories: DEFAULT_ACCESSORIES,
    });
  });

  it('shows the edit title, the stored device and the update button', () => {
    const html = markup(<WorkOrderForm initialOrder={rework} onClose={() => {}} onSaved={() => {}} />);
    expect(html).toContain('Modificar Orden OT-2025-0042');
    expect(html).not.toContain('Recepción de Equipo');
    expect(html).toContain('>Actualizar Orden</button>');
    expect(inputTag(html, 'device-search-input')).toContain('value="Apple iPhone 13"');
  });
});

describe('the lock of a warranty re-entry', () => {
  it.each<[WorkOrderStatus | undefined, boolean]>([
    ['WARRANTY_REWORK', true], ['WARRANTY', false], ['DELIVERED', false], ['RECEIVED', false], [undefined, false],
  ])('status %s locks the amounts: %s', (status, locked) => {
    expect(amountsLocked(status ? { ...rework, status } : undefined)).toBe(locked);
    const draft = initialDraft(status ? { ...rework, status } : undefined);
    const html = markup(<FinancesTab draft={draft} update={() => {}} storedOrder={status ? { ...rework, status } : undefined} />);
    for (const key of ['labor_price', 'parts_total', 'discount', 'advance_payment']) {
      expect(inputTag(html, `amount-${key}`).includes('disabled=""')).toBe(locked);
    }
    expect(html.replace(/<[^>]+>/g, '').includes(LOCK_NOTICE)).toBe(locked);
    expect(inputTag(html, 'warranty-days')).toMatch(/value="(30|90)"/);
    expect(inputTag(html, 'warranty-days')).not.toContain('disabled=""');
  });

  it('shows and keeps the stored totals of a delivered balance, writes no movement', async () => {
    const html = markup(<FinancesTab draft={initialDraft(rework)} update={() => {}} storedOrder={rework} />);
    expect(html).toContain('data-testid="summary-total" class="font-mono text-lg text-slate-100">$100.00');
    expect(html).toContain('data-testid="summary-balance" class="font-mono text-lg text-rose-300">$0.00');

    await offlineDb.work_orders.put(rework);
    // Even a draft carrying other amounts cannot change a locked order's money.
    const draft = { ...initialDraft(rework), imei_or_serial: '356789012345678', warranty_days: 120, labor_price: 5, advance_payment: 0 };
    const saved = await saveWorkOrder(draft, rework);
    expect(saved).toMatchObject({
      id: rework.id, order_number: 'OT-2025-0042', status: 'WARRANTY_REWORK', imei_or_serial: '356789012345678', warranty_days: 120,
      labor_price: 60, parts_total: 40, discount: 0, advance_payment: 20, total_price: 100, remaining_balance: 0,
      delivered_at: rework.delivered_at, warranty_claimed_at: rework.warranty_claimed_at, warranty_claim_reason: 'Táctil falla',
      internal_notes: rework.internal_notes, used_parts: rework.used_parts, created_at: rework.created_at,
    });
    expect(await offlineDb.work_orders.get(rework.id)).toEqual(saved);
    expect((await offlineDb.sync_queue.toArray()).map((e) => [e.entity, e.action, e.record_id])).toEqual([['work_orders', 'UPDATE', rework.id]]);
    expect(await offlineDb.cash_movements.count()).toBe(0);
  });
});

describe('the totals an edit writes', () => {
  // Total 100, advance 20, and the 80 left collected on delivery.
  const delivered: WorkOrder = { ...rework, status: 'DELIVERED', warranty_claimed_at: undefined, warranty_claim_reason: undefined };
  const deliveryPayment = {
    id: 'mov_del_1', type: 'REPAIR_PAYMENT' as const, amount: 80, payment_method: 'CASH' as const, description: 'Cobro entrega',
    reference_order_id: delivered.id, created_at: delivered.delivered_at!, synced: true,
  };

  it.each([
    ['an edit that leaves the amounts keeps the collected balance', {}, { total_price: 100, remaining_balance: 0 }, []],
    ['a discount after delivery owes nothing more', { discount: 10 }, { total_price: 90, remaining_balance: 0 }, []],
    ['a raised labour owes only the difference', { labor_price: 70 }, { total_price: 110, remaining_balance: 10 }, []],
    ['a raised advance is taken into the till', { advance_payment: 50 }, { total_price: 100, remaining_balance: 0 }, [30]],
  ])('%s', async (_, changes, totals, advances) => {
    await offlineDb.cash_movements.put(deliveryPayment);
    const saved = await saveWorkOrder({ ...initialDraft(delivered), ...changes }, delivered);
    expect(saved).toMatchObject({ status: 'DELIVERED', ...totals });
    const taken = await offlineDb.cash_movements.where('type').equals('REPAIR_ADVANCE').toArray();
    expect(taken.map((movement) => movement.amount)).toEqual(advances);
  });

  it('shows the balance less what the delivery collected', () => {
    const draft = { ...initialDraft(delivered), discount: 10 };
    const html = markup(<FinancesTab draft={draft} update={() => {}} storedOrder={delivered} collected={80} currencySymbol="€" />);
    expect(html).toContain('data-testid="summary-total" class="font-mono text-lg text-slate-100">€90.00');
    expect(html).toContain('data-testid="summary-balance" class="font-mono text-lg text-rose-300">€0.00');
    expect(html).toContain('Mano de Obra (€)');
  });
});
