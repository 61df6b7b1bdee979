import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { offlineDb } from '../store/db';
import { DEFAULT_WORKSHOP_SETTINGS } from '../store/defaults';
import type { UserRole, WorkOrder, WorkshopSettings } from '../store/types';
import { DEVICE_CATALOG } from '../store/catalog/index';
import { MSG_LOAD_FAILED, finishCatalogLoad, loadErrorMessage, loadWorkshopSettings, startsLocked } from './loadWorkshopSettings';
import { isInitialSetupNeeded } from '../lock/pinSecurity';
import { buildSupportChatLink } from './supportLink';
import { nextTheme, readStoredTheme } from './theme';
import { liesOverLock, visibleDialog, type OpenDialog } from './openDialog';
import { isSearchShortcut } from './useSearchShortcut';

function row(change: Partial<WorkshopSettings> = {}): WorkshopSettings {
  return { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [], ...change };
}
const tech = { id: 'tech_1', name: 'Ana', pin: 'x', created_at: '2026-01-01T00:00:00.000Z' };

describe('lock decision at start', () => {
  it.each<[string, Partial<WorkshopSettings>, boolean]>([
    ['setup not done, lock on', { is_initial_setup_completed: false, pin_lock_enabled: true }, false],
    ['done, nothing asks for a PIN', { is_initial_setup_completed: true, pin_lock_enabled: false }, false],
    ['done, lock on', { is_initial_setup_completed: true, pin_lock_enabled: true }, true],
    ['done, only a deactivated technician', { is_initial_setup_completed: true, technicians: [{ ...tech, active: false }] }, true],
    ['done, base technician PIN', { is_initial_setup_completed: true, tech_pin: '5555' }, true],
  ])('%s', (_name, change, locked) => {
    expect(startsLocked(row(change))).toBe(locked);
  });
});

describe('load step', () => {
  beforeEach(async () => {
    localStorage.clear();
    await offlineDb.settings.clear();
  });

  it('a fresh installation opens unlocked with the wizard needed', async () => {
    const { settings, startLocked } = await loadWorkshopSettings();
    expect(startLocked).toBe(false);
    expect(isInitialSetupNeeded(settings)).toBe(true);
  }, 60_000);

  it('a row with a real administrator PIN and no flags opens as administrator without wizard or lock', async () => {
    await offlineDb.settings.put(row({ admin_pin: '5678', is_initial_setup_completed: false }));
    const { settings, startLocked } = await loadWorkshopSettings();
    expect(startLocked).toBe(false);
    expect(isInitialSetupNeeded(settings)).toBe(false);
  }, 60_000);

  it('the mirror flag completes a row whose flag is false before the lock decision', async () => {
    await offlineDb.settings.put(row({ is_initial_setup_completed: false, admin_pin: '1234', pin_lock_enabled: true }));
    localStorage.setItem('quintavelloro_initial_setup_completed', 'true');
    localStorage.setItem('quintavelloro_admin_pin', 'pbkdf2:v1:600000:s:ab');
    const { settings, startLocked } = await loadWorkshopSettings();
    expect(startLocked).toBe(true);
    const stored = await offlineDb.settings.get('workshop_default');
    expect(stored).toMatchObject({ is_initial_setup_completed: true, admin_pin: 'pbkdf2:v1:600000:s:ab' });
    expect(settings).toEqual(stored);
  }, 60_000);

  it('a failed catalogue load fails the load step with its message, and the retry loads the catalogue', async () => {
    await offlineDb.devices.clear();
    vi.spyOn(console, 'error').mockImplementation(() => {});
    vi.spyOn(console, 'log').mockImplementation(() => {});
    const adding = vi.spyOn(offlineDb.devices, 'bulkAdd').mockRejectedValueOnce(new Error('Cuota de almacenamiento agotada'));
    await loadWorkshopSettings();
    const failure = await finishCatalogLoad().then(() => null, (error: unknown) => error);
    expect(loadErrorMessage(failure)).toBe('Cuota de almacenamiento agotada');
    expect(await offlineDb.devices.count()).toBe(0);
    await loadWorkshopSettings();
    await finishCatalogLoad();
    expect(adding).toHaveBeenCalledTimes(2);
    expect(await offlineDb.devices.count()).toBe(DEVICE_CATALOG.length);
    vi.restoreAllMocks();
  }, 60_000);

  describe('with a broken local storage', () => {
    afterEach(() => vi.unstubAllGlobals());
    const failing = {
      getItem: () => { throw new DOMException('denegado', 'SecurityError'); },
      setItem: () => { throw new DOMException('lleno', 'QuotaExceededError'); },
      removeItem: () => { throw new DOMException('denegado', 'SecurityError'); },
      clear: () => undefined, key: () => null, length: 0,
    };
    const unreadable = {
      getItem: (key: string) => (key === 'quintavelloro_initial_setup_completed' ? null : '{no es json'),
      setItem: () => { throw new DOMException('lleno', 'QuotaExceededError'); },
      removeItem: () => undefined, clear: () => undefined, key: () => null, length: 0,
    };
    // An unreadable theme value counts as light; a storage that cannot be read as none stored (dark).
    it.each([['throws on every use', failing, 'dark'], ['is full and holds unreadable JSON', unreadable, '{no es json']])(
      'the load step still opens the interface when storage %s', async (_name, storage, theme) => {
        vi.stubGlobal('localStorage', storage);
        const { settings, startLocked } = await loadWorkshopSettings();
        expect(startLocked).toBe(false);
        expect(settings.id).toBe('workshop_default');
        expect(readStoredTheme()).toBe(theme);
      }, 60_000);
  });

  it('names the failure, or says the database could not be read', () => {
    expect(loadErrorMessage(new Error('Disco bloqueado'))).toBe('Disco bloqueado');
    expect(loadErrorMessage(new Error(''))).toBe(MSG_LOAD_FAILED);
    expect(loadErrorMessage(undefined)).toBe('Error de lectura en la base de datos local.');
  });
});

describe('small texts of the frame', () => {
  it('builds the support chat link from the digits of the number and an encoded message', () => {
    expect(buildSupportChatLink("Hola, ¿ayuda? (urgente) 100% *ya*!", '+54 (11) 5555-0101'))
      .toBe("https://wa.me/541155550101?text=Hola%2C%20%C2%BFayuda%3F%20(urgente)%20100%25%20*ya*!");
  });

  it('toggles any stored theme other than dark to dark', () => {
    expect([nextTheme('dark'), nextTheme('light'), nextTheme('sepia')]).toEqual(['light', 'dark', 'dark']);
  });
});

describe('open dialog of the root', () => {
  const order = { id: 'wo_1' } as WorkOrder;
  it.each<[OpenDialog, UserRole, boolean, boolean]>([
    [{ kind: 'ORDER_FORM', order: null, device: null }, 'TECH', true, false],
    [{ kind: 'TICKET_PREVIEW', order, customer: null }, 'ADMIN', true, false],
    [{ kind: 'WORKSHOP_SETTINGS', tab: 'PRINTER' }, 'ADMIN', true, false],
    [{ kind: 'WORKSHOP_SETTINGS', tab: 'PRINTER' }, 'TECH', false, false],
    [{ kind: 'CASH_CLOSING' }, 'TECH', false, false],
    [{ kind: 'REMOTE_SERVICES' }, 'TECH', true, true],
  ])('%o as %s: shown %s, over the lock screen %s', (dialog, role, shown, overLock) => {
    expect(visibleDialog(dialog, role)).toBe(shown ? dialog : null);
    expect(liesOverLock(dialog.kind)).toBe(overLock);
  });
});

describe('search shortcut', () => {
  it.each<[string, { key: string; ctrlKey?: boolean; metaKey?: boolean; altKey?: boolean }, boolean]>([
    ['Ctrl+K', { key: 'k', ctrlKey: true }, true],
    ['Ctrl+K with Caps Lock', { key: 'K', ctrlKey: true }, true],
    ['Command+K', { key: 'k', metaKey: true }, true],
    ['K alone', { key: 'k' }, false],
    ['Ctrl+Alt+K', { key: 'k', ctrlKey: true, altKey: true }, false],
    ['Ctrl+J', { key: 'j', ctrlKey: true }, false],
  ])('%s', (_name, keys, opens) => {
    expect(isSearchShortcut({ ctrlKey: false, metaKey: false, altKey: false, ...keys })).toBe(opens);
  });
});
