import type { SettingsTab, WorkshopSettings } from '../store/types';
import { NotAvailableDialog } from '../shared/NotAvailable';

export interface WorkshopSettingsModalProps {
  settings: WorkshopSettings;
  initialTab: SettingsTab;
  onClose: () => void;
  onSaved: (settings: WorkshopSettings) => void;
}

export function WorkshopSettingsModal({ onClose }: WorkshopSettingsModalProps) {
  return <NotAvailableDialog title="Configuración de taller" onClose={onClose} />;
}
