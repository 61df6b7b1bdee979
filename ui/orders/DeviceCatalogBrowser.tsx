import type { Device } from '../store/types';
import { NotAvailablePanel } from '../shared/NotAvailable';

export interface DeviceCatalogBrowserProps {
  onSelectForOrder: (device: Device) => void;
}

export function DeviceCatalogBrowser(_props: DeviceCatalogBrowserProps) {
  return <NotAvailablePanel title="Catálogo de Dispositivos" />;
}
