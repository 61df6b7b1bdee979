// The 50-account limit as each place counts it, and what the switch and delete do to the list.
import { describe, expect, it, vi } from 'vitest';
import type { Technician } from '../store/types';
import { activeCount, addSectionTechnician, deleteTechnician, registerTechnician, TECHNICIAN_LIMIT, toggleTechnician } from './technicianAccounts';

// Every new PIN is a 600,000-round derivation: on a loaded machine a few of them take long.
vi.setConfig({ testTimeout: 180_000 });

const account = (i: number, active?: boolean): Technician => ({
  id: `tech_${i}`, name: `Técnico ${i}`, pin: 'x', created_at: '2026-01-01T00:00:00.000Z', ...(active === undefined ? {} : { active }),
});
const accounts = (count: number, active?: boolean) => Array.from({ length: count }, (_, i) => account(i, active));

describe('the 50-account limit', () => {
  it('the accounts tab registers a 51st account', async () => {
    const change = await registerTechnician(accounts(TECHNICIAN_LIMIT, true), 'Nuevo', '4826', {});
    expect('list' in change && change.list).toHaveLength(TECHNICIAN_LIMIT + 1);
  });

  it.each<[string, Technician[], boolean]>([
    ['49 active and one off', [...accounts(49, true), account(99, false)], true],
    ['50 active (absent counts as active) and one off', [...accounts(50), account(99, false)], false],
    ['60 accounts, 49 of them active', [...accounts(49, true), ...Array.from({ length: 10 }, (_, i) => account(100 + i, false)), account(99, false)], true],
  ])('switching an account back on with %s', (_, list, allowed) => {
    const change = toggleTechnician(list, 'tech_99');
    if (allowed) {
      expect(change && 'list' in change && change.message).toBe('Técnico "Técnico 99" reactivado. Ocupa 1 plaza.');
    } else {
      expect(change && 'error' in change && change.error)
        .toBe('No se puede reactivar a "Técnico 99". Has alcanzado el cupo máximo de 50 técnicos activos.');
    }
  });

  it.each<[string, Technician[], boolean]>([
    ['49 accounts', accounts(49), true],
    ['50 accounts, all switched off', accounts(50, false), false],
    ['50 active accounts', accounts(50, true), false],
  ])('the section adds with %s', async (_, list, allowed) => {
    const change = await addSectionTechnician(list, 'Nuevo', '4826', {});
    expect('error' in change ? change.error : null).toBe(allowed ? null : 'Límite máximo de técnicos alcanzado (50).');
  });
});

describe('switching and deleting', () => {
  it('switching off keeps the account and its PIN and stamps the change', () => {
    const change = toggleTechnician([account(1, true)], 'tech_1');
    if (!change || 'error' in change) throw new Error('refused');
    expect(change.message).toBe('Técnico "Técnico 1" desactivado. Plaza liberada.');
    expect(change.list[0]).toMatchObject({ id: 'tech_1', pin: 'x', active: false });
    expect(change.list[0].updated_at).toMatch(/^\d{4}-\d\d-\d\dT/);
    expect(activeCount(change.list)).toBe(0);
  });

  it('deleting removes only that account; a missing account changes nothing', () => {
    const change = deleteTechnician(accounts(3), 'tech_1');
    expect(change && 'list' in change && change.list.map((t) => t.id)).toEqual(['tech_0', 'tech_2']);
    expect(deleteTechnician(accounts(3), 'tech_9')).toBeNull();
    expect(toggleTechnician(accounts(3), 'tech_9')).toBeNull();
  });
});
