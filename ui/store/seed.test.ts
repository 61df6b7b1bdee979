import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { OfflineDB } from './db';
import { DEFAULT_WORKSHOP_SETTINGS, SAMPLE_CUSTOMER, SAMPLE_WORK_ORDER } from './defaults';
import { PLACEHOLDER_PINS } from './placeholderPins';
import { catalogLoaded, seedLocalDatabase, startWaitingCatalogLoad } from './seed';
import { MIRROR_KEYS, SAMPLE_DATA_FLAG_KEY } from './settingsMirror';
import type { Device, Technician, WorkshopSettings } from './types';

const CATALOG: Device[] = ['a', 'b', 'c'].map((suffix, index) => ({
  id: `dev_test_${suffix}`,
  manufacturer: 'Test Inc.',
  brand: 'Test',
  family: 'T',
  commercial_name: `Test ${suffix}`,
  exact_model: `T-${suffix}`,
  manufacturer_model_number: `T-${suffix}`,
  codename: '',
  region: 'Global',
  release_year: 2020 + index,
  device_type: 'SMARTPHONE',
  source: 'Quintavelloro Verified Hardware Specs Database',
  updated_at: '2026-10-20',
  verified: true,
  specs: {},
}));

const TECH: Technician = { id: 'tech_1', name: 'Luis', pin: 'hash-luis', active: true, role: 'TECH', created_at: '2026-01-01T00:00:00.000Z' };

let db: OfflineDB;
let counter = 0;

beforeEach(async () => {
  localStorage.clear();
  db = new OfflineDB(`seed-${++counter}`);
  vi.spyOn(console, 'log').mockImplementation(() => {});
});

afterEach(() => {
  db.close();
  vi.restoreAllMocks();
});

const seed = () => seedLocalDatabase(db, CATALOG);
const row = () => db.settings.get('workshop_default') as Promise<WorkshopSettings>;

describe('seedLocalDatabase', () => {
  it('fills a fresh profile: catalogue, samples, default row, both console lines, flag set', async () => {
    await seed();
    expect(await db.devices.toArray()).toEqual(CATALOG);
    expect(await db.customers.toArray()).toEqual([SAMPLE_CUSTOMER]);
    expect(await db.work_orders.toArray()).toEqual([SAMPLE_WORK_ORDER]);
    expect((await db.inventory.toArray()).map((item) => item.id)).toEqual(['sample_inv_item_01', 'sample_inv_item_02']);
    expect(await db.settings.toArray()).toEqual([{ ...DEFAULT_WORKSHOP_SETTINGS }]);
    expect(await db.sync_queue.count()).toBe(0);
    expect(localStorage.getItem(SAMPLE_DATA_FLAG_KEY)).toBe('true');
    expect(vi.mocked(console.log).mock.calls).toEqual([
      ['[OfflineDB] Pre-cargando catálogo de 3 modelos en IndexedDB local...'],
      ['[OfflineDB] Nueva instalación detectada: inicializando datos de ejemplo claramente identificados...'],
    ]);
  });

  it('with the catalogue in the background: its add waits for the start, the same records and log lines, and readers that wait see it whole', async () => {
    let finishAdd: () => void = () => {};
    const bulkAdd = db.devices.bulkAdd.bind(db.devices);
    const adding = vi.spyOn(db.devices, 'bulkAdd').mockImplementationOnce((async (...args: Parameters<typeof bulkAdd>) => {
      await new Promise<void>((resolve) => { finishAdd = resolve; });
      return bulkAdd(...args);
    }) as never);
    await seedLocalDatabase(db, CATALOG, { catalogInBackground: true });
    expect(await db.settings.toArray()).toEqual([{ ...DEFAULT_WORKSHOP_SETTINGS }]);
    expect(await db.work_orders.toArray()).toEqual([SAMPLE_WORK_ORDER]);
    expect(adding).not.toHaveBeenCalled();
    // A retry of the load step meanwhile does not queue the catalogue twice.
    await seedLocalDatabase(db, CATALOG, { catalogInBackground: true });
    startWaitingCatalogLoad();
    expect(adding).toHaveBeenCalledTimes(1);
    expect(await db.devices.count()).toBe(0);
    finishAdd();
    await catalogLoaded();
    expect(await db.devices.toArray()).toEqual(CATALOG);
    expect(vi.mocked(console.log).mock.calls).toEqual([
      ['[OfflineDB] Pre-cargando catálogo de 3 modelos en IndexedDB local...'],
      ['[OfflineDB] Nueva instalación detectada: inicializando datos de ejemplo claramente identificados...'],
    ]);
  });

  it('does nothing more on a later start, and deleted samples do not come back', async () => {
    await seed();
    await db.customers.clear();
    await db.work_orders.clear();
    await db.inventory.clear();
    vi.mocked(console.log).mockClear();
    await seed();
    expect(await db.customers.count()).toBe(0);
    expect(await db.work_orders.count()).toBe(0);
    expect(await db.devices.count()).toBe(3);
    expect(console.log).not.toHaveBeenCalled();
  });

  it('sets the flag without samples when records exist but the flag is absent', async () => {
    await db.work_orders.put({ ...SAMPLE_WORK_ORDER, id: 'wo_1' });
    await seed();
    expect(await db.work_orders.count()).toBe(1);
    expect(await db.customers.count()).toBe(0);
    expect(localStorage.getItem(SAMPLE_DATA_FLAG_KEY)).toBe('true');
  });

  it('reloads an emptied devices table in full, but leaves a table with one record alone', async () => {
    await seed();
    await db.devices.clear();
    await seed();
    expect(await db.devices.count()).toBe(3);
    await db.devices.bulkDelete(['dev_test_b', 'dev_test_c']);
    await seed();
    expect(await db.devices.count()).toBe(1);
  });

  it('creates the row from a mirror that says setup is done', async () => {
    localStorage.setItem(MIRROR_KEYS.setupCompleted, 'true');
    localStorage.setItem(MIRROR_KEYS.workshopName, 'Taller Norte');
    localStorage.setItem(MIRROR_KEYS.adminPin, 'hash-admin');
    localStorage.setItem(MIRROR_KEYS.technicians, JSON.stringify([TECH]));
    await seed();
    expect(await row()).toMatchObject({
      name: 'Taller Norte',
      admin_pin: 'hash-admin',
      technicians: [TECH],
      is_initial_setup_completed: true,
      pin_lock_enabled: true,
    });
  });

  it('ends with the failure of a database step and repeats the step at the next call', async () => {
    const spy = vi.spyOn(db.devices, 'bulkAdd').mockRejectedValueOnce(new Error('disco lleno'));
    await expect(seed()).rejects.toThrow('disco lleno');
    spy.mockRestore();
    await seed();
    expect(await db.devices.count()).toBe(3);
    expect(await db.settings.count()).toBe(1);
  });
});

describe('settings row repair from the mirror', () => {
  const setupRow = (changes: Partial<WorkshopSettings>): WorkshopSettings => ({
    ...DEFAULT_WORKSHOP_SETTINGS,
    technicians: [],
    ...changes,
  });

  type Case = {
    name: string;
    stored: Partial<WorkshopSettings>;
    mirror: Record<string, string>;
    row: Partial<WorkshopSettings>;
    mirrorAfter?: Record<string, string | null>;
  };
  const cases: Case[] = [
    {
      name: 'mirror flag sets the row flag; default name and placeholder PIN take the mirrored ones',
      stored: { admin_pin: PLACEHOLDER_PINS[0] },
      mirror: { [MIRROR_KEYS.setupCompleted]: 'true', [MIRROR_KEYS.workshopName]: 'Taller Sur', [MIRROR_KEYS.adminPin]: 'h1' },
      row: { is_initial_setup_completed: true, name: 'Taller Sur', admin_pin: 'h1' },
    },
    {
      name: 'the other placeholder PIN also takes the mirrored PIN',
      stored: { admin_pin: PLACEHOLDER_PINS[1] },
      mirror: { [MIRROR_KEYS.adminPin]: 'h1' },
      row: { admin_pin: 'h1' },
    },
    {
      name: 'a row with its own name and PIN keeps them, and refreshes the mirror once setup is done',
      stored: { name: 'Mi Taller', admin_pin: 'h-new', is_initial_setup_completed: true },
      mirror: { [MIRROR_KEYS.workshopName]: 'Viejo', [MIRROR_KEYS.adminPin]: 'h-old' },
      row: { name: 'Mi Taller', admin_pin: 'h-new' },
      mirrorAfter: { [MIRROR_KEYS.setupCompleted]: 'true', [MIRROR_KEYS.workshopName]: 'Mi Taller', [MIRROR_KEYS.adminPin]: 'h-new' },
    },
    {
      name: 'an empty technician list takes the mirrored list',
      stored: {},
      mirror: { [MIRROR_KEYS.technicians]: JSON.stringify([TECH]) },
      row: { technicians: [TECH] },
    },
    {
      name: 'mirrored technicians that are not valid JSON or not a list change nothing',
      stored: {},
      mirror: { [MIRROR_KEYS.technicians]: '{no es json' },
      row: { technicians: [] },
    },
    {
      name: 'mirrored technicians that parse to something other than a list change nothing',
      stored: {},
      mirror: { [MIRROR_KEYS.technicians]: JSON.stringify(TECH) },
      row: { technicians: [] },
    },
    {
      name: 'a technician list that is not a list becomes an empty list without a mirrored list',
      stored: { is_initial_setup_completed: true, technicians: 'abc' as never },
      mirror: {},
      row: { technicians: [] },
    },
    {
      name: 'values of the wrong kind: numbers become texts, other values the default, the lock follows setup',
      stored: {
        is_initial_setup_completed: true, name: 42 as never, admin_pin: 9173 as never, slogan: { a: 1 } as never,
        phone: null as never, tax_percentage: 'x' as never, auto_cut: 'no' as never, pin_lock_enabled: 'yes' as never,
      },
      mirror: {},
      row: {
        name: '42', admin_pin: '9173', slogan: DEFAULT_WORKSHOP_SETTINGS.slogan, phone: DEFAULT_WORKSHOP_SETTINGS.phone,
        tax_percentage: 0, auto_cut: true, pin_lock_enabled: true,
      },
    },
    {
      name: 'a numeric text where a number belongs becomes that number',
      stored: { is_initial_setup_completed: true, tax_percentage: ' 16 ' as never },
      mirror: {},
      row: { tax_percentage: 16 },
    },
    {
      name: 'technician entries that are no records are dropped; a name or PIN of another kind becomes a text',
      stored: { technicians: [null, 5, { ...TECH, name: { a: 1 }, pin: 1234 }] as never },
      mirror: {},
      row: { technicians: [{ ...TECH, name: '', pin: '1234' }] },
    },
    {
      name: 'a mirrored technician list with damaged entries is taken as the screens can show it',
      stored: {},
      mirror: { [MIRROR_KEYS.technicians]: JSON.stringify([7, { ...TECH, name: ['x'] }]) },
      row: { technicians: [{ ...TECH, name: '' }] },
    },
    {
      name: 'an administrator PIN that is not a text takes the mirrored PIN',
      stored: { is_initial_setup_completed: true, admin_pin: 9173 as never },
      mirror: { [MIRROR_KEYS.adminPin]: 'h1' },
      row: { admin_pin: 'h1' },
    },
    {
      name: 'setup done, empty PIN, no mirrored PIN: stays without a PIN and no PIN key is written',
      stored: { is_initial_setup_completed: true, admin_pin: '' },
      mirror: {},
      row: { admin_pin: '' },
      mirrorAfter: { [MIRROR_KEYS.setupCompleted]: 'true', [MIRROR_KEYS.adminPin]: null },
    },
    {
      name: 'setup not done: the mirror is not written back',
      stored: { name: 'Otro' },
      mirror: {},
      row: { name: 'Otro', is_initial_setup_completed: false },
      mirrorAfter: { [MIRROR_KEYS.setupCompleted]: null, [MIRROR_KEYS.workshopName]: null },
    },
  ];

  it.each(cases)('$name', async ({ stored, mirror, row: expected, mirrorAfter }) => {
    localStorage.setItem(SAMPLE_DATA_FLAG_KEY, 'true');
    await db.devices.bulkAdd(CATALOG);
    await db.settings.put(setupRow(stored));
    for (const [key, value] of Object.entries(mirror)) localStorage.setItem(key, value);
    const warn = vi.spyOn(console, 'warn');
    const error = vi.spyOn(console, 'error');
    await seed();
    expect(await row()).toMatchObject(expected);
    // A repair, or a mirror that cannot be read, raises no message.
    expect(warn).not.toHaveBeenCalled();
    expect(error).not.toHaveBeenCalled();
    expect(console.log).not.toHaveBeenCalled();
    for (const [key, value] of Object.entries(mirrorAfter ?? {})) expect(localStorage.getItem(key)).toBe(value);
  });

  it('does not write an unchanged row', async () => {
    await db.settings.put(setupRow({ name: 'Mi Taller' }));
    const put = vi.spyOn(db.settings, 'put');
    await seed();
    expect(put).not.toHaveBeenCalled();
  });

  it('ignores a local storage that fails while writing back', async () => {
    await db.settings.put(setupRow({ is_initial_setup_completed: true, admin_pin: PLACEHOLDER_PINS[0] }));
    localStorage.setItem(MIRROR_KEYS.adminPin, 'h1');
    vi.spyOn(localStorage, 'setItem').mockImplementation(() => {
      throw new Error('QuotaExceededError');
    });
    await seed();
    expect((await row()).admin_pin).toBe('h1');
  });
});
