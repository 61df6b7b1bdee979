// The content of the settings dialog's updates tab. The updates panel plugs in here, with the
// dialog's working copy and its immediate-write callback.
import { NotAvailablePanel } from '../shared/NotAvailable';
import type { WorkshopSettings } from '../store/types';

export interface UpdatesTabProps {
  settings: WorkshopSettings;
  /** Merges the fields into the working copy and writes it at once, without a queue entry. */
  onChange: (fields: Partial<WorkshopSettings>) => void;
}

export function UpdatesTab(_props: UpdatesTabProps) {
  return <NotAvailablePanel title="Actualizaciones" />;
}
