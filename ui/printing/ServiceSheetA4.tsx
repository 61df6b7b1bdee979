import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';
import { NotAvailableDialog } from '../shared/NotAvailable';

export interface ServiceSheetA4Props {
  order: WorkOrder;
  settings: WorkshopSettings;
  customer?: Customer | null;
  onClose: () => void;
}

export function ServiceSheetA4({ onClose }: ServiceSheetA4Props) {
  return <NotAvailableDialog title="Hoja técnica A4" onClose={onClose} />;
}
