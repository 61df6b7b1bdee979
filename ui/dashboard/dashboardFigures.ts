// The dashboard's figures for a period: one pass over each list, no React, no database.
import type { CashMovement, InventoryItem, WorkOrder, WorkOrderStatus } from '../store/types';
import { amountOf } from '../shared/money';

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

/** The statuses the pipeline counts as waiting for diagnosis or approval. */
export const WAITING_STATUSES: ReadonlySet<WorkOrderStatus> = new Set<WorkOrderStatus>(['RECEIVED', 'DIAGNOSIS', 'BUDGET_APPROVAL']);
/** How many of the latest orders the dashboard shows. */
export const RECENT_COUNT = 6;

// The dashboard's data is folded a slice of records at a time, in table order, so that a read of a
// whole table can fold each slice as it arrives instead of holding the page over all of it at the end.

/** The orders read so far, their times, and the figures that do not depend on the period. */
export class OrderFold {
  readonly orders: WorkOrder[] = [];
  readonly created: number[] = [];
  /** Delivered time of DELIVERED orders with a readable delivered_at; NaN for the rest. */
  readonly delivered: number[] = [];
  readonly standing: Omit<StandingFigures, 'stockAlerts' | 'recentOrders'> = { waiting: 0, inRepair: 0, ready: 0, workshopBalances: 0, receivables: 0 };
  /** The 6 orders with the latest updated_at so far, latest first; ties keep the table's order. */
  readonly latest: { order: WorkOrder; time: number }[] = [];

  add(orders: readonly WorkOrder[]): this {
    const { standing } = this;
    for (const order of orders) {
      this.orders.push(order);
      this.created.push(timeOf(order.created_at));
      this.delivered.push(order.status === 'DELIVERED' && order.delivered_at ? timeOf(order.delivered_at) : Number.NaN);
      if (WAITING_STATUSES.has(order.status)) standing.waiting += 1;
      else if (order.status === 'IN_REPAIR') standing.inRepair += 1;
      else if (order.status === 'READY') standing.ready += 1;
      const balance = order.remaining_balance ?? 0;
      if (order.status !== 'DELIVERED' && order.status !== 'CANCELLED') standing.workshopBalances += balance;
      else if (order.status === 'DELIVERED' && balance > 0) standing.receivables += balance;
      this.keepIfLatest(order);
    }
    return this;
  }

  private keepIfLatest(order: WorkOrder): void {
    const top = this.latest;
    const time = timeOf(order.updated_at);
    const key = Number.isNaN(time) ? -Infinity : time;
    if (top.length === RECENT_COUNT && key <= top[top.length - 1].time) return;
    let at = top.length;
    while (at > 0 && top[at - 1].time < key) at -= 1;
    top.splice(at, 0, { order, time: key });
    if (top.length > RECENT_COUNT) top.pop();
  }
}

/** The cash movements read so far, with their times. */
export class MovementFold {
  readonly movements: CashMovement[] = [];
  readonly created: number[] = [];

  add(movements: readonly CashMovement[]): this {
    for (const movement of movements) {
      this.movements.push(movement);
      this.created.push(timeOf(movement.created_at));
    }
    return this;
  }
}

export function finishDashboard(orders: OrderFold, movements: MovementFold, parts: InventoryItem[]): DashboardData {
  return {
    orders: orders.orders,
    orderCreated: Float64Array.from(orders.created),
    orderDelivered: Float64Array.from(orders.delivered),
    movements: movements.movements,
    movementCreated: Float64Array.from(movements.created),
    parts,
    standing: {
      ...orders.standing,
      stockAlerts: parts.filter((part) => part.stock <= part.min_stock),
      recentOrders: orders.latest.map((entry) => entry.order),
    },
  };
}

export function prepareDashboard(orders: WorkOrder[], movements: CashMovement[], parts: InventoryItem[]): DashboardData {
  return finishDashboard(new OrderFold().add(orders), new MovementFold().add(movements), parts);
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

/** What the dashboard shows: null where a figure is not known yet (shown as loading, never as 0). */
export interface DashboardView {
  period: { [K in keyof PeriodFigures]: number | null };
  standing: { [K in keyof StandingFigures]: StandingFigures[K] | null };
}

export const LOADING_VIEW: DashboardView = {
  period: { received: null, delivered: null, income: null, counterSales: null, spending: null, partsCost: null, netProfit: null },
  standing: { waiting: null, inRepair: null, ready: null, workshopBalances: null, receivables: null, stockAlerts: null, recentOrders: null },
};

/** Every figure of the period starting at `start`, from the whole data. */
export function viewOf(data: DashboardData, start: number): DashboardView {
  return { period: periodFigures(data, start), standing: data.standing };
}
