// Warranty of a delivered order: whether it is still covered, the dialog's figures, and what a
// warranty re-entry writes. The re-entry's stock changes, the order and all their queue entries
// are written in one transaction: a failure writes nothing, and stock never goes below 0.
import { saveSyncedBuilt, type SyncedChange } from '../store/saveSynced';
import type { CartLine, UsedPart, WorkOrder } from '../store/types';
import { formatLocalDate } from '../printing/receiptFormat';

export const DEFAULT_COVERAGE_DAYS = 30;
const DAY_MS = 86_400_000;

export const BLANK_WARRANTY_FAULT = 'Por favor ingrese la falla reportada por el cliente en garantía.';
export const NO_MORE_STOCK = 'No hay más stock disponible para este repuesto.';
export const WARRANTY_CLAIM_FAILED = 'Error al procesar el ingreso por garantía';

function readableTime(value: unknown): number | null {
  if (typeof value !== 'string' || value === '') return null;
  const ms = new Date(value).getTime();
  return Number.isNaN(ms) ? null : ms;
}

/** Where the coverage counts from: delivered_at, else updated_at, else created_at (in ms; null when none is readable). */
export function warrantyReferenceTime(order: WorkOrder): number | null {
  return readableTime(order.delivered_at) ?? readableTime(order.updated_at) ?? readableTime(order.created_at);
}

/** The order's coverage in days: its warranty_days, 30 when it has none (a stored 0 stays 0). */
export function coverageDays(order: WorkOrder): number {
  return typeof order.warranty_days === 'number' && Number.isFinite(order.warranty_days) ? order.warranty_days : DEFAULT_COVERAGE_DAYS;
}

/** A delivered order is covered while the days since its reference time (with fraction) are within its coverage. */
export function isWarrantyEligible(order: WorkOrder, now: number = Date.now()): boolean {
  if (order.status !== 'DELIVERED') return false;
  const reference = warrantyReferenceTime(order);
  const coverage = coverageDays(order);
  // No coverage means no warranty, also for an order delivered this very millisecond.
  if (reference === null || coverage <= 0) return false;
  return (now - reference) / DAY_MS <= coverage;
}

export interface WarrantyFigures {
  coverage: number;
  /** Whole days since the reference time (the fraction dropped). */
  elapsed: number;
  daysLeft: number;
  reference: number | null;
}

export function warrantyFigures(order: WorkOrder, now: number = Date.now()): WarrantyFigures {
  const reference = warrantyReferenceTime(order);
  const coverage = coverageDays(order);
  const elapsed = reference === null ? 0 : Math.trunc((now - reference) / DAY_MS);
  return { coverage, elapsed, daysLeft: Math.max(0, coverage - elapsed), reference };
}

/** The dated line a re-entry adds to the internal notes (fault and notes already trimmed). */
export function warrantyNoteLine(fault: string, notes: string, now: Date = new Date()): string {
  const line = `[GARANTÍA ${formatLocalDate(now.toISOString())}]: ${fault}`;
  return notes === '' ? line : `${line} — Obs: ${notes}`;
}

/** Adds one of a part to the chosen lines; null when its stock (as read on opening) is already used up. */
export function addPartLine(lines: readonly CartLine[], part: CartLine['part']): CartLine[] | null {
  const existing = lines.find((line) => line.part.id === part.id);
  if (!existing) return [...lines, { part, quantity: 1 }];
  if (existing.quantity >= part.stock) return null;
  return lines.map((line) => (line === existing ? { ...line, quantity: line.quantity + 1 } : line));
}

export interface WarrantyClaim {
  order: WorkOrder;
  lines: readonly CartLine[];
  fault: string;
  notes: string;
}

/** The order as a re-entry leaves it: status, claim fields, note line and the parts used at no charge. */
export function reworkedOrder(claim: WarrantyClaim, stamp: string, now: Date): WorkOrder {
  const fault = claim.fault.trim();
  const notes = claim.notes.trim();
  const line = warrantyNoteLine(fault, notes, now);
  const oldNotes = typeof claim.order.internal_notes === 'string' ? claim.order.internal_notes : '';
  const newParts: UsedPart[] = claim.lines.map(({ part, quantity }) => ({
    part_id: part.id,
    name: `${part.name} (Garantía)`,
    quantity,
    cost_price: part.cost_price,
    unit_price: 0,
  }));
  return {
    ...claim.order,
    status: 'WARRANTY_REWORK',
    warranty_claimed_at: stamp,
    warranty_claim_reason: fault,
    warranty_rework_notes: notes,
    internal_notes: oldNotes === '' ? line : `${oldNotes}\n${line}`,
    used_parts: [...(Array.isArray(claim.order.used_parts) ? claim.order.used_parts : []), ...newParts],
    updated_at: stamp,
    synced: false,
  };
}

/** Stores a warranty re-entry and returns the changed order. Rejects, having written nothing, when a write fails. */
export async function processWarrantyClaim(claim: WarrantyClaim): Promise<WorkOrder> {
  if (claim.fault.trim() === '') throw new Error(BLANK_WARRANTY_FAULT);
  const now = new Date();
  const stamp = now.toISOString();
  const order = reworkedOrder(claim, stamp, now);
  await saveSyncedBuilt(['inventory', 'work_orders'], async (db) => {
    const changes: SyncedChange[] = [];
    for (const { part, quantity } of claim.lines) {
      const stored = await db.inventory.get(part.id);
      if (!stored) continue;
      const stock = Math.max(0, (Number.isFinite(stored.stock) ? stored.stock : 0) - quantity);
      // The table keeps the item as it was but for its stock; the service hears the new time too.
      changes.push({ entity: 'inventory', action: 'UPDATE', record: { ...stored, stock }, payload: { ...stored, stock, updated_at: stamp } });
    }
    changes.push({ entity: 'work_orders', action: 'UPDATE', record: order });
    return changes;
  });
  return order;
}
