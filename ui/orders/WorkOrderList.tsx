import type { WorkOrder, WorkshopSettings } from '../store/types';
import { NotAvailablePanel } from '../shared/NotAvailable';

export interface WorkOrderListProps {
  settings: WorkshopSettings;
  onOpenNewOrder: () => void;
  onEditOrder: (order: WorkOrder) => void;
  onPrintThermal: (order: WorkOrder) => void;
  onPrintSheet: (order: WorkOrder) => void;
}

export function WorkOrderList(_props: WorkOrderListProps) {
  return <NotAvailablePanel title="Órdenes de Reparación" />;
}
