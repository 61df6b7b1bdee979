import { describe, expect, it } from 'vitest';
import { DEFAULT_WORKSHOP_SETTINGS } from './defaults';
import { PLACEHOLDER_PINS } from './placeholderPins';
import { mergeServerSettings } from './settingsMerge';
import type { SettingsMirror } from './settingsMirror';
import type { Technician, WorkshopSettings } from './types';

const DEFAULT_NAME = DEFAULT_WORKSHOP_SETTINGS.name;
const tech = (id: string): Technician => ({ id, name: id, pin: 'h', created_at: '2026-01-01T00:00:00.000Z' });
const noMirror: SettingsMirror = { setupDone: false, name: null, adminPin: null, technicians: [] };
const stored = (changes: Partial<WorkshopSettings>): WorkshopSettings => ({
  ...DEFAULT_WORKSHOP_SETTINGS,
  technicians: [],
  ...changes,
});

type Case = {
  name: string;
  stored?: WorkshopSettings;
  server: Record<string, unknown>;
  mirror?: Partial<SettingsMirror>;
  expected: Partial<Record<keyof WorkshopSettings, unknown>>;
};

const done = { is_initial_setup_completed: true } as const;

const cases: Case[] = [
  {
    name: 'after setup the service cannot change name, admin_pin or tech_pin',
    stored: stored({ ...done, name: 'Mi Taller', admin_pin: 'h-admin', tech_pin: 'h-tech' }),
    server: { name: 'Otro', admin_pin: 'x', tech_pin: 'y' },
    expected: { name: 'Mi Taller', admin_pin: 'h-admin', tech_pin: 'h-tech', is_initial_setup_completed: true },
  },
  {
    name: 'the service slogan replaces the local one, also with an empty text',
    stored: stored({ ...done, slogan: 'Local' }),
    server: { slogan: '', phone: '555', logo_url: 'data:image/png;base64,AA' },
    expected: { slogan: '', phone: '555', logo_url: 'data:image/png;base64,AA' },
  },
  {
    name: 'a null or absent slogan keeps the local one',
    stored: stored({ slogan: 'Local', address: 'Calle 1' }),
    server: { slogan: null },
    expected: { slogan: 'Local', address: 'Calle 1' },
  },
  {
    name: 'before setup the service name replaces the local one',
    stored: stored({ name: 'Local' }),
    server: { name: 'Del servidor' },
    expected: { name: 'Del servidor', is_initial_setup_completed: false, pin_lock_enabled: false },
  },
  {
    name: 'before setup an empty service name keeps the stored one; an empty stored one gives the default',
    stored: stored({ name: '' }),
    server: { name: '' },
    expected: { name: DEFAULT_NAME },
  },
  {
    name: 'a row saved with new name and PIN keeps both while the mirror holds old ones',
    stored: stored({ ...done, name: 'Nuevo', admin_pin: 'h-nuevo' }),
    server: { name: 'S' },
    mirror: { setupDone: true, name: 'Viejo', adminPin: 'h-viejo' },
    expected: { name: 'Nuevo', admin_pin: 'h-nuevo' },
  },
  {
    name: 'after setup a default name and a placeholder PIN take the mirrored ones',
    stored: stored({ name: DEFAULT_NAME, admin_pin: PLACEHOLDER_PINS[1] }),
    server: { name: 'S', admin_pin: 'server-pin' },
    mirror: { setupDone: true, name: 'Espejo', adminPin: 'h-espejo' },
    expected: { name: 'Espejo', admin_pin: 'h-espejo', is_initial_setup_completed: true },
  },
  {
    name: 'an empty local technician list takes the service list',
    stored: stored({}),
    server: { technicians: [tech('tech_s')] },
    expected: { technicians: [tech('tech_s')] },
  },
  {
    name: 'the service list is taken as the screens can show it: no non-records, texts for id, name and PIN',
    stored: stored({}),
    server: { technicians: [null, 7, 'x', { ...tech('tech_s'), name: { a: 1 }, pin: 1234 }] },
    expected: { technicians: [{ ...tech('tech_s'), name: '', pin: '1234' }] },
  },
  {
    name: 'a non-empty local technician list stays',
    stored: stored({ technicians: [tech('tech_l')] }),
    server: { technicians: [tech('tech_s')] },
    expected: { technicians: [tech('tech_l')] },
  },
  {
    name: 'no stored row: the defaults are the base',
    stored: undefined,
    server: { currency_symbol: '€', theme: 'light' },
    mirror: { setupDone: true },
    expected: { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], is_initial_setup_completed: true, pin_lock_enabled: false },
  },
  {
    name: 'a stored row without pin_lock_enabled gets it from the setup state',
    stored: { ...stored({}), pin_lock_enabled: undefined as unknown as boolean },
    server: {},
    mirror: { setupDone: true },
    expected: { pin_lock_enabled: true },
  },
  {
    name: 'every other field stays as stored; the service cannot change it',
    stored: stored({ currency_symbol: 'Bs', ticket_width: '58mm', auto_cut: false, pin_lock_enabled: false, postponed_version: '1.2.0' }),
    server: { currency_symbol: '€', ticket_width: '80mm', auto_cut: true, pin_lock_enabled: true, id: 'other', logo: 'x' },
    mirror: { setupDone: true },
    expected: { id: 'workshop_default', currency_symbol: 'Bs', ticket_width: '58mm', auto_cut: false, pin_lock_enabled: false, postponed_version: '1.2.0', logo: '' },
  },
  {
    name: 'a service text of another type is ignored like null',
    stored: stored({ slogan: 'Local' }),
    server: { slogan: 42, phone: { a: 1 } },
    expected: { slogan: 'Local', phone: DEFAULT_WORKSHOP_SETTINGS.phone },
  },
];

describe('mergeServerSettings', () => {
  it.each(cases)('$name', ({ stored: row, server, mirror, expected }) => {
    const merged = mergeServerSettings(row, server, { ...noMirror, ...mirror });
    expect(merged).toMatchObject(expected);
  });

  it('keeps an absent tech_pin absent', () => {
    const row = stored({});
    delete row.tech_pin;
    expect('tech_pin' in mergeServerSettings(row, { tech_pin: 'x' }, noMirror)).toBe(false);
  });
});
