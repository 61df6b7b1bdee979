// The PIN rules of the settings dialog: what each place accepts, and how a typed PIN is stored.
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { verifyPin } from '../lock/pinSecurity';
import { offlineDb } from '../store/db';
import { defaultSettingsRow } from '../store/defaults';
import type { Technician, WorkshopSettings } from '../store/types';
import {
  applyPinEdits, keepPinDigits, MSG_ADMIN_PIN_LENGTH, MSG_TECH_PIN_LENGTH, pinEditsProblem, type PinEdits,
} from './pinFields';
import { writeSettingsRow } from './settingsWrite';
import { addSectionTechnician, changeTechnicianPin, registerTechnician } from './technicianAccounts';

// Every new PIN is a 600,000-round derivation: on a loaded machine a few of them take long.
vi.setConfig({ testTimeout: 180_000 });

const TOO_SHORT = 'El PIN debe contener entre 4 y 6 dígitos numéricos.';
const SECTION_TOO_SHORT = 'El PIN del técnico debe tener entre 4 y 6 dígitos numéricos.';
const NEW_PIN_WRONG = 'El nuevo PIN debe tener entre 4 y 6 dígitos.';

describe('the access-control section PIN fields', () => {
  it.each<[string, string]>([
    ['12a3', '123'], ['1 2 3 4', '1234'], ['98765432', '987654'], ['••••5', '5'], ['', ''], ['٣٤٥٦', ''],
  ])('keep only the digits of %j', (typed, kept) => expect(keepPinDigits(typed)).toBe(kept));

  it.each<[PinEdits, string | null]>([
    [{}, null],
    [{ admin: '' }, null],
    [{ tech: '' }, null],
    [{ admin: '4826' }, null],
    [{ admin: '482615' }, null],
    [{ tech: '7391' }, null],
    [{ admin: '1' }, MSG_ADMIN_PIN_LENGTH],
    [{ admin: '123' }, MSG_ADMIN_PIN_LENGTH],
    [{ admin: '1234567' }, MSG_ADMIN_PIN_LENGTH],
    [{ tech: '99' }, MSG_TECH_PIN_LENGTH],
    [{ admin: '4826', tech: '123' }, MSG_TECH_PIN_LENGTH],
  ])('%j is refused with %j', (edits, message) => expect(pinEditsProblem(edits)).toBe(message));
});

describe('the accounts form and the section add', () => {
  it.each<[string, string | null]>([
    ['4826', null], ['482615', null], [' 4826 ', null], ['123', TOO_SHORT], ['1234567', TOO_SHORT], ['12a4', TOO_SHORT],
    ['12 34', TOO_SHORT], ['', TOO_SHORT],
  ])('register with PIN %j', async (pin, error) => {
    const change = await registerTechnician([], 'Ana', pin, {});
    expect('error' in change ? change.error : null).toBe(error);
  });

  it.each<[string, string, string | null]>([
    ['Ana', '4826', null], ['Ana', '123', SECTION_TOO_SHORT], ['Ana', '1234567', SECTION_TOO_SHORT],
    ['  ', '4826', 'Nombre y PIN del técnico son obligatorios.'], ['Ana', '  ', 'Nombre y PIN del técnico son obligatorios.'],
  ])('section add of %j with PIN %j', async (name, pin, error) => {
    const change = await addSectionTechnician([], name, pin, {});
    expect('error' in change ? change.error : null).toBe(error);
  });

  it.each<[string, string | null]>([['5555', null], ['555', NEW_PIN_WRONG], [' 5555', NEW_PIN_WRONG], ['55x5', NEW_PIN_WRONG]])(
    'change PIN to %j', async (pin, error) => {
      const list: Technician[] = [{ id: 'tech_1', name: 'Ana', pin: 'x', active: true, role: 'TECH', created_at: '2026-01-01T00:00:00.000Z' }];
      const change = await changeTechnicianPin(list, 'tech_1', pin, {});
      expect(change && 'error' in change ? change.error : null).toBe(error);
    });

  it('stores new accounts with hashed PINs only', async () => {
    const registered = await registerTechnician([], ' Ana Díaz ', ' 4826 ', {});
    const added = await addSectionTechnician([], ' Luis ', '7391', {});
    if ('error' in registered || 'error' in added) throw new Error('refused');
    const [ana] = registered.list;
    const [luis] = added.list;
    expect(ana).toMatchObject({ name: 'Ana Díaz', active: true, role: 'TECH' });
    expect(ana.pin).toMatch(/^pbkdf2:v1:600000:/);
    expect(await verifyPin('4826', ana.pin)).toBe(true);
    expect(Object.keys(luis).sort()).toEqual(['created_at', 'id', 'name', 'pin']);
    expect(await verifyPin('7391', luis.pin)).toBe(true);
  });
});

describe('writing the working copy', () => {
  beforeEach(async () => {
    await offlineDb.settings.clear();
    await offlineDb.sync_queue.clear();
  });

  const row = (): WorkshopSettings => ({ ...defaultSettingsRow(), admin_pin: 'stored-admin', tech_pin: 'stored-tech' });

  it.each<[string, PinEdits, (admin: string, tech: string | undefined) => Promise<boolean>]>([
    ['untouched fields keep the stored values', {}, async (a, t) => a === 'stored-admin' && t === 'stored-tech'],
    ['emptied fields mean no PIN', { admin: '', tech: '' }, async (a, t) => a === '' && t === ''],
    ['typed PINs are stored as hashes', { admin: '4826', tech: '7391' },
      async (a, t) => (await verifyPin('4826', a)) && (await verifyPin('7391', t ?? '')) && a.startsWith('pbkdf2:v1:')],
  ])('%s', async (_, edits, holds) => {
    const written = await applyPinEdits(row(), edits);
    expect(await holds(written.admin_pin, written.tech_pin)).toBe(true);
  });

  it('refuses to write a PIN shorter than four digits', async () => {
    await expect(applyPinEdits(row(), { admin: '123' })).rejects.toThrow(MSG_ADMIN_PIN_LENGTH);
  });

  it('puts no typed PIN in clear into the table or the queue entry', async () => {
    const written = await applyPinEdits(row(), { admin: '482615', tech: '739104' });
    await writeSettingsRow(written);
    const stored = JSON.stringify(await offlineDb.settings.toArray());
    const queued = await offlineDb.sync_queue.toArray();
    expect(queued).toHaveLength(1);
    expect(queued[0]).toMatchObject({ entity: 'settings', action: 'UPDATE', record_id: 'workshop_default' });
    for (const text of [stored, JSON.stringify(queued)]) {
      expect(text).not.toContain('482615');
      expect(text).not.toContain('739104');
    }
  });
});
