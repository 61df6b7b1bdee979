import { beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { SAMPLE_WORK_ORDER } from '../store/defaults';
import type { WorkOrder } from '../store/types';
import { ADVANCE_ABOVE_TOTAL, FinanceError } from './financeCheck';
import { BlankFaultError, saveWorkOrder } from './saveWorkOrder';
import { initialDraft, type WorkOrderDraft } from './workOrderDraft';

const draftWith = (changes: Partial<WorkOrderDraft>, stored?: WorkOrder): WorkOrderDraft => ({ ...initialDraft(stored), ...changes });

beforeEach(async () => {
  // No local service in unit tests: every exchange the save starts fails at once.
  vi.stubGlobal('fetch', vi.fn(async () => { throw new Error('sin servicio'); }));
  await Promise.all(offlineDb.tables.map((table) => table.clear()));
});

describe('saving an intake', () => {
  it('stores customer, order and advance, and queues customer then order', async () => {
    await offlineDb.work_orders.put({ ...SAMPLE_WORK_ORDER });
    const draft = draftWith({
      newCustomerMode: true, newCustomerName: '  Ana Ruiz ', newCustomerPhone: ' ', newCustomerDocument: ' V-1 ',
      deviceSearch: 'Apple iPhone 15 Pro', brand: 'Apple', model: 'iPhone 15 Pro', exact_model: 'A3102',
      reported_issue: 'No carga', labor_price: 10, parts_total: 0, discount: 5, advance_payment: 5, security_type: 'PIN', security_code: '1234',
      security_pattern: [1, 5, 9],
    });
    const order = await saveWorkOrder(draft);

    const year = new Date().getFullYear();
    expect(order.order_number).toBe(`OT-${year}-0002`);
    expect(order).toMatchObject({ status: 'RECEIVED', total_price: 5, remaining_balance: 0, warranty_days: 30, color: 'Negro',
      internal_notes: '', assigned_technician: 'Técnico Master', used_parts: [], security_code: '1234', security_pattern: [1, 5, 9], synced: false });
    expect(order.created_at).toBe(order.updated_at);

    const [customer] = await offlineDb.customers.toArray();
    expect(customer).toEqual({ id: customer.id, name: 'Ana Ruiz', phone: 'Sin teléfono', document_id: 'V-1', created_at: order.created_at });
    expect(order.customer_id).toBe(customer.id);

    const queue = await offlineDb.sync_queue.toArray();
    expect(queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([['customers', 'CREATE', customer.id], ['work_orders', 'CREATE', order.id]]);
    expect(queue[1].data).toEqual(order);

    const movements = await offlineDb.cash_movements.toArray();
    expect(movements).toEqual([{
      id: movements[0].id, type: 'REPAIR_ADVANCE', amount: 5, payment_method: 'CASH', description: `Abono inicial orden OT-${year}-0002`,
      reference_order_id: order.id, created_at: order.created_at, synced: false,
    }]);
    expect(movements[0].id).toMatch(/^mov_\d+$/);
  });

  it('takes the selected customer when the new name is blank, and writes nothing for a blank fault', async () => {
    await expect(saveWorkOrder(draftWith({ reported_issue: '   ' }))).rejects.toBeInstanceOf(BlankFaultError);
    expect(await offlineDb.work_orders.count()).toBe(0);

    const order = await saveWorkOrder(draftWith({ newCustomerMode: true, newCustomerName: ' ', customerId: 'cust_9', reported_issue: 'x' }));
    expect(order.customer_id).toBe('cust_9');
    expect(order).toMatchObject({ brand: 'Genérico', model: 'Dispositivo' });
    expect(await offlineDb.customers.count()).toBe(0);
    expect(await offlineDb.cash_movements.count()).toBe(0);
  });

  it('edits keep number, status, history fields and take a changed advance into the till', async () => {
    const stored: WorkOrder = {
      ...SAMPLE_WORK_ORDER, id: 'wo_1', order_number: 'OT-2025-0042', status: 'DELIVERED', delivered_at: '2025-02-01T00:00:00.000Z',
      ready_at: '2025-01-30T00:00:00.000Z', warranty_days: 0, color: '', internal_notes: 'nota',
      used_parts: [{ part_id: 'p', name: 'Pantalla', quantity: 1, cost_price: 10, unit_price: 20 }],
      customer: { name: 'Remoto' },
    };
    await offlineDb.work_orders.put(stored);
    const draft = initialDraft(stored);
    expect(draft.warranty_days).toBe(30);
    expect(draft.color).toBe('Negro');

    const saved = await saveWorkOrder({ ...draft, advance_payment: 99, labor_price: 100, parts_total: 0, discount: 0 }, stored);
    expect(saved).toMatchObject({
      id: 'wo_1', order_number: 'OT-2025-0042', status: 'DELIVERED', delivered_at: stored.delivered_at, ready_at: stored.ready_at,
      used_parts: stored.used_parts, internal_notes: 'nota', customer: { name: 'Remoto' }, warranty_days: 30, color: 'Negro',
      advance_payment: 99, remaining_balance: 1, created_at: stored.created_at,
    });
    const queue = await offlineDb.sync_queue.toArray();
    const [advance] = await offlineDb.cash_movements.toArray();
    expect(advance).toEqual({ id: advance.id, type: 'REPAIR_ADVANCE', amount: 99, payment_method: 'CASH',
      description: 'Ajuste de abono orden OT-2025-0042', reference_order_id: 'wo_1', created_at: saved.updated_at, synced: false });
    expect(queue.map((e) => [e.entity, e.action, e.record_id])).toEqual([['work_orders', 'UPDATE', 'wo_1'], ['cash_movements', 'CREATE', advance.id]]);
    expect(queue[1].data).toEqual({ type: 'REPAIR_ADVANCE', amount: 99, payment_method: 'CASH', reference_order_id: 'wo_1' });

    // Lowered again, the difference goes back out of the till.
    await saveWorkOrder({ ...initialDraft(saved), advance_payment: 40 }, saved);
    expect((await offlineDb.cash_movements.toArray()).map((m) => m.amount).sort()).toEqual([-59, 99]);
  });

  it('stores nothing for an amount the save may not take, whatever tab was on show', async () => {
    const draft = draftWith({ reported_issue: 'x', labor_price: 10, advance_payment: 100, typedAmounts: { labor_price: '10', advance_payment: '100' } });
    await expect(saveWorkOrder(draft)).rejects.toMatchObject({ problem: { field: 'advance_payment', message: ADVANCE_ABOVE_TOTAL } });
    await expect(saveWorkOrder({ ...draft, advance_payment: -5, discount: -3 })).rejects.toBeInstanceOf(FinanceError);
    expect([await offlineDb.work_orders.count(), await offlineDb.cash_movements.count(), await offlineDb.sync_queue.count()]).toEqual([0, 0, 0]);
  });

  it('gives two saves made at once two numbers', async () => {
    const year = new Date().getFullYear();
    const saved = await Promise.all([saveWorkOrder(draftWith({ reported_issue: 'a' })), saveWorkOrder(draftWith({ reported_issue: 'b' }))]);
    expect(saved.map((order) => order.order_number).sort()).toEqual([`OT-${year}-0001`, `OT-${year}-0002`]);
    expect((await offlineDb.work_orders.toArray()).map((order) => order.order_number).sort()).toEqual([`OT-${year}-0001`, `OT-${year}-0002`]);
  });

  it('keeps the earlier writes intact when the save fails', async () => {
    const spy = vi.spyOn(offlineDb.sync_queue, 'add').mockRejectedValueOnce(new Error('disco lleno'));
    await expect(saveWorkOrder(draftWith({ reported_issue: 'x', advance_payment: 5, newCustomerMode: true, newCustomerName: 'B', newCustomerPhone: '1' })))
      .rejects.toThrow();
    spy.mockRestore();
    expect(await offlineDb.work_orders.count()).toBe(0);
    expect(await offlineDb.customers.count()).toBe(0);
    expect(await offlineDb.cash_movements.count()).toBe(0);
  });
});
