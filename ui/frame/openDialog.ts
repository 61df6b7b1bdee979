// Which dialog the root shows over the screens: one at a time, each kind with what it opens on.
// A new dialog adds one case here, its place in DIALOG_LAYERS and one case in the root's render.
import type { Customer, Device, SettingsTab, UserRole, WorkOrder } from '../store/types';

export type OpenDialog =
  | { kind: 'ORDER_FORM'; order: WorkOrder | null; device: Device | null }
  | { kind: 'PRINT_PROMPT'; order: WorkOrder }
  | { kind: 'TICKET_PREVIEW'; order: WorkOrder; customer: Customer | null }
  | { kind: 'SERVICE_SHEET'; order: WorkOrder; customer: Customer | null }
  | { kind: 'GLOBAL_SEARCH' }
  | { kind: 'WORKSHOP_SETTINGS'; tab: SettingsTab }
  | { kind: 'CASH_CLOSING' }
  | { kind: 'REMOTE_SERVICES' };

export type DialogKind = OpenDialog['kind'];

/** Bottom to top: a later layer lies over an earlier one. The lock screen and the setup wizard
 *  are not dialogs of this state (they stand over the interface on their own) but have their place. */
export const DIALOG_LAYERS = [
  'ORDER_FORM', 'PRINT_PROMPT', 'TICKET_PREVIEW', 'SERVICE_SHEET', 'GLOBAL_SEARCH', 'WORKSHOP_SETTINGS', 'CASH_CLOSING',
  'LOCK_SCREEN', 'SETUP_WIZARD',
  'REMOTE_SERVICES',
] as const satisfies readonly (DialogKind | 'LOCK_SCREEN' | 'SETUP_WIZARD')[];

const ADMIN_ONLY: ReadonlySet<DialogKind> = new Set(['WORKSHOP_SETTINGS', 'CASH_CLOSING']);

/** The open dialog as the role may see it: an administrator's dialog stays open but hidden from a technician. */
export function visibleDialog(dialog: OpenDialog | null, role: UserRole): OpenDialog | null {
  return dialog && ADMIN_ONLY.has(dialog.kind) && role !== 'ADMIN' ? null : dialog;
}

/** Whether a dialog lies over the lock screen and the setup wizard. */
export function liesOverLock(kind: DialogKind): boolean {
  return DIALOG_LAYERS.indexOf(kind) > DIALOG_LAYERS.indexOf('SETUP_WIZARD');
}
