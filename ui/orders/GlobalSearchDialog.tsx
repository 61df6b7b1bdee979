import type { Customer, Device, InventoryItem, WorkOrder } from '../store/types';
import { NotAvailableDialog } from '../shared/NotAvailable';

export interface GlobalSearchDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onSelectOrder: (order: WorkOrder) => void;
  onSelectCustomer: (customer: Customer) => void;
  onSelectPart: (part: InventoryItem) => void;
  onSelectDevice: (device: Device) => void;
}

export function GlobalSearchDialog({ isOpen, onClose }: GlobalSearchDialogProps) {
  if (!isOpen) return null;
  return <NotAvailableDialog title="Búsqueda global" onClose={onClose} />;
}
