import type { WorkshopSettings } from '../store/types';
import { NotAvailableDialog } from '../shared/NotAvailable';

export interface CashClosingDialogProps {
  settings: WorkshopSettings;
  onClose: () => void;
}

export function CashClosingDialog({ onClose }: CashClosingDialogProps) {
  return <NotAvailableDialog title="Cierre de Caja Diario" onClose={onClose} />;
}
