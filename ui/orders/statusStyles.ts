// How each work-order status reads and looks, and the status lists the order list offers.
import type { WorkOrderStatus } from '../store/types';

export interface StatusStyle {
  label: string;
  /** Background and text colour classes of the badge and the selector. */
  badge: string;
  /** Colour class (and pulse) of the status dot. */
  dot: string;
}

export const STATUS_STYLES: Readonly<Record<WorkOrderStatus, StatusStyle>> = {
  RECEIVED: { label: 'Recibido', badge: 'bg-slate-500/20 text-slate-200 border-slate-500/40', dot: 'bg-slate-400' },
  DIAGNOSIS: { label: 'En Diagnóstico', badge: 'bg-indigo-500/20 text-indigo-200 border-indigo-500/40', dot: 'bg-indigo-400' },
  BUDGET_APPROVAL: { label: 'Presupuesto', badge: 'bg-amber-500/20 text-amber-200 border-amber-500/40', dot: 'bg-amber-400' },
  IN_REPAIR: { label: 'En Reparación', badge: 'bg-blue-500/20 text-blue-200 border-blue-500/40', dot: 'bg-blue-400' },
  TESTING: { label: 'Control Calidad', badge: 'bg-purple-500/20 text-purple-200 border-purple-500/40', dot: 'bg-purple-400' },
  READY: { label: 'Listo para Entrega', badge: 'bg-emerald-500/20 text-emerald-200 border-emerald-500/40', dot: 'bg-emerald-400 animate-pulse' },
  DELIVERED: { label: 'Entregado', badge: 'bg-emerald-800/40 text-emerald-300 border-emerald-700/50', dot: 'bg-emerald-600' },
  CANCELLED: { label: 'Cancelado', badge: 'bg-rose-500/20 text-rose-200 border-rose-500/40', dot: 'bg-rose-400' },
  WARRANTY: { label: 'Garantía', badge: 'bg-orange-500/20 text-orange-200 border-orange-500/40', dot: 'bg-orange-400' },
  WARRANTY_REWORK: { label: 'Ingreso por Garantía', badge: 'bg-rose-500/20 text-rose-200 border-rose-500/40', dot: 'bg-rose-400 animate-pulse' },
};

/** Every status, in the order the status selector offers them. */
export const ALL_STATUSES = Object.keys(STATUS_STYLES) as WorkOrderStatus[];

/** The statuses that have a filter chip, in chip order (CANCELLED and WARRANTY show only under "Todas"). */
export const CHIP_STATUSES: readonly WorkOrderStatus[] = [
  'RECEIVED', 'DIAGNOSIS', 'BUDGET_APPROVAL', 'IN_REPAIR', 'TESTING', 'READY', 'DELIVERED', 'WARRANTY_REWORK',
];

export function isKnownStatus(status: unknown): status is WorkOrderStatus {
  return typeof status === 'string' && Object.hasOwn(STATUS_STYLES, status);
}

/** The style of a status; one outside the table (or none) looks like "Recibido". */
export function statusStyle(status: unknown): StatusStyle {
  return isKnownStatus(status) ? STATUS_STYLES[status] : STATUS_STYLES.RECEIVED;
}
