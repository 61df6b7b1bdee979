import { describe, expect, it } from 'vitest';
import { DEFAULT_WORKSHOP_SETTINGS } from '../store/defaults';
import type { WorkOrder, WorkshopSettings } from '../store/types';
import { printPromptDetails, printPromptIdentifier } from './printPrompt';

function row(change: Partial<WorkshopSettings> = {}): WorkshopSettings {
  return { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], ...change };
}

describe('print prompt', () => {
  it('describes the saved order in the print prompt', () => {
    const order = { order_number: 'OT-2026-0007', brand: 'Samsung', model: 'Galaxy A54', total_price: 45.5 } as WorkOrder;
    expect(printPromptIdentifier(order)).toBe('Orden #OT-2026-0007');
    expect(printPromptDetails(order, row({ currency_symbol: 'S/ ' }))).toBe('Dispositivo: Samsung Galaxy A54 • Total: S/ 45.50');
    expect(printPromptDetails({ ...order, total_price: undefined } as unknown as WorkOrder, row({ currency_symbol: '$' })))
      .toBe('Dispositivo: Samsung Galaxy A54 • Total: $0.00');
  });
});
