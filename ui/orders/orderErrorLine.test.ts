// The order list's error line about one order stays while that order is worked on, and goes once
// another order is acted on.
import { expect, it } from 'vitest';
import { errorLineAfterAction, type OrderErrorLine } from './orderErrorLine';

const line: OrderErrorLine = { orderId: 'wo_1', text: 'No se pudo cambiar el estado de la orden OT-2026-0001' };

it.each<[OrderErrorLine | null, string, OrderErrorLine | null]>([
  [line, 'wo_2', null],
  [line, 'wo_1', line],
  [null, 'wo_2', null],
])('line %j after acting on %s', (before, orderId, after) => {
  expect(errorLineAfterAction(before, orderId)).toBe(after);
});
