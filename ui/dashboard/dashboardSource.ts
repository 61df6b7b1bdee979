// The dashboard's data for the session. Orders and parts come from the session's copies of their
// tables; cash movements only from the start of the widest period asked for so far, through the
// `created_at` index (today's figures never read eight years of movements). Everything read stays
// for the session and follows the database's change notices, so showing the dashboard again
// computes from memory instead of reading again. While on screen the dashboard keeps what it was
// given: a change shows at its next showing.
import { mirrors } from '../store/tableMirror';
import { watchTables } from '../store/tableChanges';
import { offlineDb } from '../store/db';
import type { CashMovement } from '../store/types';
import { finishDashboard, MovementFold, OrderFold, periodFigures, type DashboardData, type DashboardView } from './dashboardFigures';
import { readEarlyOrderFigures } from './dashboardEarly';
import { byId, inRange, lowestTimeText, readMovementsFrom } from '../till/movementsSince';

/** The movements read so far: those from `lowest` on (null: all), kept up to date. */
class MovementRange {
  lowest: string | null | undefined = undefined;
  records = new Map<string, CashMovement>();
  changed: () => void = () => undefined;
  private stop: (() => void) | null = null;
  /** Reads and changes run one after another, so none is applied to a copy a read then replaces. */
  private queue: Promise<unknown> = Promise.resolve();

  /** Whether the range already holds every movement from `lowest` on. */
  covers(lowest: string | null): boolean {
    return this.lowest !== undefined && (this.lowest === null || (lowest !== null && this.lowest <= lowest));
  }

  widen(lowest: string | null): Promise<void> {
    this.stop ??= watchTables(['cash_movements'], (changes) => void this.enqueue(() => this.apply(changes.get('cash_movements')!)));
    return this.enqueue(async () => {
      if (this.covers(lowest)) return;
      const read = await readMovementsFrom(lowest);
      this.lowest = lowest;
      this.records = new Map(read.sort(byId).map((movement) => [movement.id, movement]));
    });
  }

  private enqueue(step: () => Promise<void>): Promise<void> {
    const run = this.queue.then(step);
    this.queue = run.catch(() => undefined);
    return run;
  }

  private async apply(change: ReadonlySet<string> | 'all'): Promise<void> {
    if (this.lowest === undefined) return;
    if (change === 'all') {
      this.records = new Map((await readMovementsFrom(this.lowest)).sort(byId).map((movement) => [movement.id, movement]));
    } else {
      const keys = [...change];
      const fresh = await offlineDb.cash_movements.bulkGet(keys);
      keys.forEach((key, i) => {
        const movement = fresh[i];
        if (inRange(movement, this.lowest!)) this.records.set(key, movement);
        else this.records.delete(key);
      });
    }
    this.changed();
  }

  /** Reads the range again when it holds another number of movements than stored (a write past Dexie). */
  verify(): Promise<void> {
    return this.enqueue(async () => {
      if (this.lowest === undefined) return;
      const table = offlineDb.cash_movements;
      const count = await (this.lowest === null ? table.count() : table.where('created_at').aboveOrEqual(this.lowest).count());
      if (count !== this.records.size) await this.apply('all');
    });
  }

  reset(): void {
    this.stop?.();
    this.stop = null;
    this.lowest = undefined;
    this.records = new Map();
  }

  inKeyOrder(): CashMovement[] {
    return [...this.records.values()].sort(byId);
  }
}

export class DashboardSource {
  private readonly movements = new MovementRange();
  /** The data last built; dropped by any change, so the next showing builds it again from memory. */
  private data: DashboardData | null = null;
  private watching = false;

  /** The data for a period starting at `start` when it is in memory and current, else null. */
  peek(start: number): DashboardData | null {
    return this.data && this.movements.covers(lowestTimeText(start)) ? this.data : null;
  }

  /**
   * The dashboard's data for a period starting at `start` (epoch ms), from memory when everything
   * it needs has been read. A table that cannot be read counts as empty, and is tried again next time.
   */
  async read(start: number): Promise<DashboardData> {
    this.watch();
    // Writes made past Dexie send no notice: a copy whose count is off is read again.
    await Promise.all([mirrors.work_orders.verify(), mirrors.inventory.verify(), this.movements.verify()]).catch(() => undefined);
    const lowest = lowestTimeText(start);
    const known = this.peek(start);
    if (known) return known;
    const [orders, parts, movements] = await Promise.all([
      mirrors.work_orders.read().then(() => true, () => false),
      mirrors.inventory.read().then(() => true, () => false),
      this.movements.widen(lowest).then(() => true, () => false),
    ]);
    const data = this.build();
    if (orders && parts && movements) this.data = data;
    return data;
  }

  /**
   * The figures that need no whole read of the orders: the movements' and the parts' figures, and the
   * order figures the indexes give; the rest null. Null when something could not be read, or when
   * every order is in memory already (the whole figures are as near then).
   */
  async early(start: number): Promise<DashboardView | null> {
    if (mirrors.work_orders.current) return null;
    try {
      const [orders] = await Promise.all([readEarlyOrderFigures(start), mirrors.inventory.read(), this.movements.widen(lowestTimeText(start))]);
      const known = finishDashboard(new OrderFold(), new MovementFold().add(this.movements.inKeyOrder()), mirrors.inventory.inKeyOrder());
      const { income, counterSales, spending } = periodFigures(known, start);
      return {
        period: { received: orders.received, delivered: null, income, counterSales, spending, partsCost: null, netProfit: null },
        standing: {
          waiting: orders.waiting, inRepair: orders.inRepair, ready: orders.ready, workshopBalances: null,
          receivables: null, stockAlerts: known.standing.stockAlerts, recentOrders: orders.recentOrders,
        },
      };
    } catch {
      return null;
    }
  }

  reset(): void {
    this.movements.reset();
    this.data = null;
  }

  private build(): DashboardData {
    const orders = new OrderFold().add(mirrors.work_orders.inKeyOrder());
    const movements = new MovementFold().add(this.movements.inKeyOrder());
    return finishDashboard(orders, movements, mirrors.inventory.inKeyOrder());
  }

  private watch(): void {
    if (this.watching) return;
    this.watching = true;
    const drop = () => { this.data = null; };
    mirrors.work_orders.subscribe(drop);
    mirrors.inventory.subscribe(drop);
    this.movements.changed = drop;
  }
}

export const dashboardSource = new DashboardSource();
