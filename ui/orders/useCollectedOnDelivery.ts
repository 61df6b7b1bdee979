// What the edited order's deliveries already collected, for the balance the budget tab shows (0 until read).
import { useEffect, useState } from 'react';
import { offlineDb } from '../store/db';
import type { WorkOrder } from '../store/types';
import { collectedOnDelivery } from './orderPayments';

export function useCollectedOnDelivery(order: WorkOrder | null | undefined): number {
  const [collected, setCollected] = useState(0);
  useEffect(() => {
    if (!order) return;
    let alive = true;
    collectedOnDelivery(offlineDb, order).then(
      (sum) => { if (alive) setCollected(sum); },
      (error) => console.error('Error leyendo los cobros de la orden:', error),
    );
    return () => { alive = false; };
  }, [order]);
  return collected;
}
