// The dashboard's figures for a period: one pass over each list, no React, no database.
import type { CashMovement, InventoryItem, WorkOrder, WorkOrderStatus } from '../store/types';
import { amountOf } from './money';

export type DashboardPeriod = 'today' | 'week' | 'month' | 'all';

export const DASHBOARD_PERIODS: ReadonlyArray<[DashboardPeriod, string]> = [
  ['today', 'Hoy'],
  ['week', 'Semana'],
  ['month', 'Mes'],
  ['all', 'Histórico'],
];

const DAY_MS = 86_400_000;

/** Epoch milliseconds from which a record is in the period. */
export function periodStart(period: DashboardPeriod, now: Date = new Date()): number {
  switch (period) {
    case 'today':
      return new Date(now.getFullYear(), now.getMonth(), now.getDate()).getTime();
    case 'week':
      return now.getTime() - 7 * DAY_MS;
    case 'month':
      return now.getTime() - 30 * DAY_MS;
    case 'all':
      return 0;
  }
}

/** A stored time as epoch milliseconds; NaN (never in any period) when missing or unreadable. */
const timeOf = (iso: unknown): number => (typeof iso === 'string' ? Date.parse(iso) : Number.NaN);

/**
 * The lists with their times read once, so that switching the period only compares numbers.
 * Build it again only when the lists change.
 */
export interface DashboardData {
  orders: WorkOrder[];
  orderCreated: Float64Array;
  /** Delivered time of DELIVERED orders with a readable delivered_at; NaN for the rest. */
  orderDelivered: Float64Array;
  movements: CashMovement[];
  movementCreated: Float64Array;
  parts: InventoryItem[];
  /** Everything that does not depend on the period. */
  standing: StandingFigures;
}

export interface StandingFigures {
  waiting: number;
  inRepair: number;
  ready: number;
  workshopBalances: number;
  receivables: number;
  stockAlerts: InventoryItem[];
  recentOrders: WorkOrder[];
}

export interface PeriodFigures {
  received: number;
  delivered: number;
  income: number;
  counterSales: number;
  spending: number;
  partsCost: number;
  netProfit: number;
}

const WAITING = new Set<WorkOrderStatus>(['RECEIVED', 'DIAGNOSIS', 'BUDGET_APPROVAL']);
const RECENT_COUNT = 6;

/** The 6 orders with the latest updated_at, latest first; ties keep the table's order. */
function latestOrders(orders: WorkOrder[]): WorkOrder[] {
  const top: { order: WorkOrder; time: number }[] = [];
  for (const order of orders) {
    const time = timeOf(order.updated_at);
    const key = Number.isNaN(time) ? -Infinity : time;
    if (top.length === RECENT_COUNT && key <= top[top.length - 1].time) continue;
    let at = top.length;
    while (at > 0 && top[at - 1].time < key) at -= 1;
    top.splice(at, 0, { order, time: key });
    if (top.length > RECENT_COUNT) top.pop();
  }
  return top.map((entry) => entry.order);
}

export function prepareDashboard(orders: WorkOrder[], movements: CashMovement[], parts: InventoryItem[]): DashboardData {
  const orderCreated = new Float64Array(orders.length);
  const orderDelivered = new Float64Array(orders.length);
  const standing: StandingFigures = { waiting: 0, inRepair: 0, ready: 0, workshopBalances: 0, receivables: 0, stockAlerts: [], recentOrders: [] };
  orders.forEach((order, index) => {
    orderCreated[index] = timeOf(order.created_at);
    orderDelivered[index] = order.status === 'DELIVERED' && order.delivered_at ? timeOf(order.delivered_at) : Number.NaN;
    if (WAITING.has(order.status)) standing.waiting += 1;
    else if (order.status === 'IN_REPAIR') standing.inRepair += 1;
    else if (order.status === 'READY') standing.ready += 1;
    const balance = order.remaining_balance ?? 0;
    if (order.status !== 'DELIVERED' && order.status !== 'CANCELLED') standing.workshopBalances += balance;
    else if (order.status === 'DELIVERED' && balance > 0) standing.receivables += balance;
  });
  standing.stockAlerts = parts.filter((part) => part.stock <= part.min_stock);
  standing.recentOrders = latestOrders(orders);
  const movementCreated = new Float64Array(movements.length);
  movements.forEach((movement, index) => { movementCreated[index] = timeOf(movement.created_at); });
  return { orders, orderCreated, orderDelivered, movements, movementCreated, parts, standing };
}

/** The cost of the parts used by one order: cost × quantity per line, a quantity of 0 or none counting 1. */
function partsCostOf(order: WorkOrder): number {
  let cost = 0;
  for (const line of order.used_parts ?? []) cost += (line.cost_price ?? 0) * (line.quantity || 1);
  return cost;
}

export function periodFigures(data: DashboardData, start: number): PeriodFigures {
  let received = 0;
  let delivered = 0;
  let partsCost = 0;
  for (let i = 0; i < data.orders.length; i += 1) {
    if (data.orderCreated[i] >= start) received += 1;
    if (data.orderDelivered[i] >= start) {
      delivered += 1;
      partsCost += partsCostOf(data.orders[i]);
    }
  }
  let income = 0;
  let counterSales = 0;
  let spending = 0;
  for (let i = 0; i < data.movements.length; i += 1) {
    if (!(data.movementCreated[i] >= start)) continue;
    const movement = data.movements[i];
    switch (movement.type) {
      case 'DIRECT_SALE':
        counterSales += amountOf(movement.amount);
        income += amountOf(movement.amount);
        break;
      case 'REPAIR_ADVANCE':
      case 'REPAIR_PAYMENT':
        income += amountOf(movement.amount);
        break;
      case 'EXPENSE':
      case 'WITHDRAWAL':
        spending += amountOf(movement.amount);
        break;
    }
  }
  return { received, delivered, income, counterSales, spending, partsCost, netProfit: income - partsCost - spending };
}
