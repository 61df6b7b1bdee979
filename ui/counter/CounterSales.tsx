import type { UserRole, WorkshopSettings } from '../store/types';
import { NotAvailablePanel } from '../shared/NotAvailable';

export interface CounterSalesProps {
  settings: WorkshopSettings;
  userRole: UserRole;
}

export function CounterSales(_props: CounterSalesProps) {
  return <NotAvailablePanel title="Punto de Venta / Caja" />;
}
