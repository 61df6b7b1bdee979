// The order list's data: every work order with its customer, newest first, and the counts per
// status. Read on first showing and again after every change of either table, whoever made it
// (this screen, the intake form, an exchange with the local service); the rows last read stay
// shown meanwhile, and a read that a newer one overtook is dropped.
import { liveQuery } from 'dexie';
import { useCallback, useEffect, useRef, useState } from 'react';
import { offlineDb } from '../store/db';
import { forEachChunk, readAllInChunks } from '../store/readInChunks';
import type { Customer, WorkOrder } from '../store/types';
import { countByStatus, entryOf, newestFirst, withChangedOrder, type OrderListEntry } from './orderListLogic';

export interface OrderListData {
  entries: OrderListEntry[];
  counts: Map<string, number>;
}

const EMPTY: OrderListData = { entries: [], counts: new Map() };

export function useOrderList() {
  const [data, setData] = useState<OrderListData>(EMPTY);
  const [loaded, setLoaded] = useState(false);
  const [loadError, setLoadError] = useState<string | null>(null);
  const latest = useRef(0);

  const reload = useCallback(async () => {
    const read = ++latest.current;
    try {
      const customers = new Map((await readAllInChunks<Customer>(offlineDb.customers)).map((customer) => [customer.id, customer]));
      // Each slice of orders becomes list entries as it arrives, so no single step handles them all.
      const entries: OrderListEntry[] = [];
      await forEachChunk(offlineDb.work_orders, (orders) => {
        for (const order of orders) entries.push(entryOf(order, customers.get(order.customer_id)));
        return read === latest.current;
      });
      if (read !== latest.current) return;
      entries.sort(newestFirst);
      setData({ entries, counts: countByStatus(entries) });
      setLoaded(true);
      setLoadError(null);
    } catch (error) {
      if (read !== latest.current) return;
      console.error('[Orders] Error leyendo las órdenes:', error);
      setLoadError(`No se pudieron leer las órdenes de la base local: ${error instanceof Error ? error.message : String(error)}`);
    }
  }, []);

  /** Shows a just-stored change of one order at once, ahead of the re-read. */
  const showChanged = useCallback((order: WorkOrder) => {
    setData((current) => {
      const entries = withChangedOrder(current.entries, order);
      return { entries, counts: countByStatus(entries) };
    });
  }, []);

  useEffect(() => {
    // Counting is enough to be told of every write to the two tables; each one starts a re-read.
    const changes = liveQuery(() => Promise.all([offlineDb.work_orders.count(), offlineDb.customers.count()]));
    const subscription = changes.subscribe({ next: () => void reload(), error: () => void reload() });
    // A read still running when the screen goes away is dropped.
    return () => {
      subscription.unsubscribe();
      latest.current += 1;
    };
  }, [reload]);

  return { ...data, loaded, loadError, showChanged };
}
