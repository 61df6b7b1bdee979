import type { UserRole, WorkshopSettings } from '../store/types';
import { NotAvailablePanel } from '../shared/NotAvailable';

export interface InventoryScreenProps {
  settings: WorkshopSettings;
  userRole: UserRole;
}

export function InventoryScreen(_props: InventoryScreenProps) {
  return <NotAvailablePanel title="Repuestos & Stock" />;
}
