import type { UserRole, WorkOrder, WorkshopSettings } from '../store/types';
import { NotAvailablePanel } from '../shared/NotAvailable';

export interface DashboardProps {
  settings: WorkshopSettings;
  userRole: UserRole;
  onNavigateToOrders: (filter?: unknown) => void;
  onNavigateToInventory: () => void;
  onOpenOrder: (order: WorkOrder) => void;
}

export function Dashboard(_props: DashboardProps) {
  return <NotAvailablePanel title="Dashboard" />;
}
