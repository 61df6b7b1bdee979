// What the edited order's deliveries already collected, for the balance the budget tab shows (0 until read).
import { useEffect, useState } from 'react';
import { offlineDb } from '../store/db';
import { collectedOnDelivery } from './orderPayments';

export function useCollectedOnDelivery(orderId: string | undefined): number {
  const [collected, setCollected] = useState(0);
  useEffect(() => {
    if (!orderId) return;
    let alive = true;
    collectedOnDelivery(offlineDb, orderId).then(
      (sum) => { if (alive) setCollected(sum); },
      (error) => console.error('Error leyendo los cobros de la orden:', error),
    );
    return () => { alive = false; };
  }, [orderId]);
  return collected;
}
