// The order list's data: the session's list (the newest orders at once, every order soon after,
// then kept up to date from the database's notices of change, whoever wrote: this screen, the
// intake form, an exchange with the local service). A just-stored change of one order can be shown
// ahead of that notice.
import { useCallback, useEffect, useState } from 'react';
import type { WorkOrder } from '../store/types';
import { countByStatus, withChangedOrder } from './orderListLogic';
import { orderListSource, type OrderListData } from './orderListSource';

const EMPTY: OrderListData = { entries: [], counts: new Map(), total: 0, complete: false };

export function useOrderList(source = orderListSource) {
  const [data, setData] = useState<OrderListData>(() => source.current ?? EMPTY);
  const [loadError, setLoadError] = useState<string | null>(null);

  /** Shows a just-stored change of one order at once, ahead of the notice. */
  const showChanged = useCallback((order: WorkOrder) => {
    setData((current) => {
      const entries = withChangedOrder(current.entries, order);
      return { ...current, entries, counts: current.complete ? countByStatus(entries) : current.counts };
    });
  }, []);

  useEffect(() => source.subscribe(
    (read) => {
      setData(read);
      setLoadError(null);
    },
    (error) => {
      console.error('[Orders] Error leyendo las órdenes:', error);
      setLoadError(`No se pudieron leer las órdenes de la base local: ${error instanceof Error ? error.message : String(error)}`);
    },
  ), [source]);

  return { ...data, loaded: data.complete, loadError, showChanged };
}
