// The settings dialog's tabs in their order, with their button labels and test ids.
import type { SettingsTab } from '../store/types';

export interface SettingsTabInfo {
  tab: SettingsTab;
  label: string;
  testId?: string;
}

export const SETTINGS_TABS: readonly SettingsTabInfo[] = [
  { tab: 'WORKSHOP', label: 'Taller & Identidad' },
  { tab: 'TECHNICIANS', label: 'Técnicos & Usuarios', testId: 'technicians-tab-btn' },
  { tab: 'PRINTER', label: 'Impresora Térmica POS' },
  { tab: 'BACKUP', label: 'Copias de Seguridad', testId: 'backup-tab-btn' },
  { tab: 'UPDATES', label: 'Actualizaciones', testId: 'updates-tab-btn' },
];

/** The tab to show first: any value other than the last four shows the workshop tab. */
export function firstTab(initialTab: unknown): SettingsTab {
  const known = SETTINGS_TABS.slice(1).find((info) => info.tab === initialTab);
  return known ? known.tab : 'WORKSHOP';
}
