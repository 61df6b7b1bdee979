// Placeholder until the ticket preview lands; the props are the final ones.
import type { Customer, WorkOrder, WorkshopSettings } from '../store/types';

export interface ThermalTicketPreviewProps {
  order: WorkOrder;
  settings: WorkshopSettings;
  customer?: Customer | null;
  onClose: () => void;
}

export function ThermalTicketPreview({ onClose }: ThermalTicketPreviewProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/70">
      <button onClick={onClose}>Cerrar</button>
    </div>
  );
}
