import { expect, test, type Page } from '@playwright/test';
import { FramePage } from './pages/frame';
import { SettingsDialog, storedSettings } from './pages/settings';

async function openUpdatesTab(page: Page): Promise<SettingsDialog> {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Prueba', adminPin: '4826' });
  const settings = new SettingsDialog(page);
  await settings.open();
  await settings.byTestId('updates-tab-btn').click();
  await expect(settings.byTestId('updates-panel')).toBeVisible();
  return settings;
}

/** A stand-in for the desktop host's channels: commands refused, the updater's events answered
 *  from a script (an offer with empty notes; an install that fails after PENDING). */
async function simulateHost(page: Page): Promise<void> {
  await page.addInitScript(() => {
    const listeners = new Map<string, Set<(message: unknown) => void>>();
    const send = (event: string, payload: unknown) =>
      setTimeout(() => [...(listeners.get(event) ?? [])].forEach((handler) => handler({ event, payload })), 50);
    const answers: Record<string, Array<[string, unknown]>> = {
      'update-check': [['update-status', { status: 'PENDING' }], ['update-available', { version: '1.0.4', date: '2026-12-01T10:00:00Z', body: '' }]],
      'update-install': [['update-status', { status: 'PENDING' }], ['update-status', { status: 'ERROR', error: 'La firma no corresponde al paquete descargado' }]],
    };
    Object.assign(window, {
      __QUINTAVELLORO_IPC__: { invoke: (cmd: string) => (cmd === 'get_printers' ? Promise.resolve([]) : Promise.reject('sin host')) },
      __QUINTAVELLORO_EVENTS__: {
        listen: (event: string, handler: (message: unknown) => void) => {
          if (!listeners.has(event)) listeners.set(event, new Set());
          listeners.get(event)!.add(handler);
          return () => listeners.get(event)!.delete(handler);
        },
        emit: async (event: string) => {
          (window as unknown as { __emitted: string[] }).__emitted.push(event);
          for (const [name, payload] of answers[event] ?? []) send(name, payload);
        },
      },
      __emitted: [] as string[],
    });
  });
}

/** Records every look of the check button and the state box, in order, however fast or slow
 *  the machine is: "<button text>|<enabled or disabled>|<box text, or no box>". */
async function recordLooks(page: Page): Promise<void> {
  await page.evaluate(() => {
    const seen: string[] = [];
    Object.assign(window, { __looks: seen });
    new MutationObserver(() => {
      const button = document.querySelector<HTMLButtonElement>('[data-testid="check-updates-btn"]')!;
      const box = document.querySelector('[data-testid="update-status-box"]');
      const look = `${button.textContent}|${button.disabled ? 'disabled' : 'enabled'}|${box ? box.textContent : 'no box'}`;
      if (seen[seen.length - 1] !== look) seen.push(look);
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true });
  });
}
const looks = (page: Page) => page.evaluate(() => (window as unknown as { __looks: string[] }).__looks);

test('outside the host a check answers up to date after a short wait; no install is offered', async ({ page }) => {
  const settings = await openUpdatesTab(page);
  const panel = settings.byTestId('updates-panel');
  await expect(panel).toContainText('Versión de QUINTAVELLORO');
  await expect(settings.byTestId('frontend-version-badge')).toHaveText('v1.0.1 (Oficial)');
  await expect(panel).toContainText('Canal de actualización firmado criptográficamente con Minisign');
  await expect(panel).toContainText('Endpoint: https://updates.quintavelloro.tech/update.json');
  await expect(panel).toContainText('Notas de la Versión Instalada (v1.0.1)');
  await expect(panel).toContainText('Lanzamiento Comercial — QUINTAVELLORO Desktop');
  await expect(panel).toContainText('Canal de actualizaciones con firma Minisign.');

  await recordLooks(page);
  const check = settings.byTestId('check-updates-btn');
  await check.click();
  await expect(settings.byTestId('update-status-box')).toHaveAttribute('data-state', 'UP_TO_DATE');
  expect(await looks(page)).toEqual([
    'Comprobando...|disabled|no box',
    'Buscar actualizaciones ahora|enabled|Tu versión actual (v1.0.1) está al día. Canal de distribución: https://updates.quintavelloro.tech',
  ]);
  await expect(settings.byTestId('install-update-btn')).toHaveCount(0);
});

test('each preference is written at once and survives closing with the close button', async ({ page }) => {
  const settings = await openUpdatesTab(page);
  const toggles = { auto_update_check: true, ask_before_update: true, background_download: false };
  for (const [field, ticked] of Object.entries(toggles)) {
    await expect(settings.byTestId(`${field}-toggle`)).toBeChecked({ checked: ticked });
  }
  await settings.byTestId('auto_update_check-toggle').click();
  await settings.byTestId('background_download-toggle').click();
  await expect.poll(async () => {
    const row = await storedSettings(page);
    return [row.auto_update_check, row.ask_before_update, row.background_download];
  }).toEqual([false, true, true]);
  await settings.close();
  await settings.open();
  await settings.byTestId('updates-tab-btn').click();
  await expect(settings.byTestId('auto_update_check-toggle')).not.toBeChecked();
  await expect(settings.byTestId('background_download-toggle')).toBeChecked();
});

test('inside a host: an offer with empty notes, postponing, a second check, a failed install', async ({ page }) => {
  await simulateHost(page);
  const settings = await openUpdatesTab(page);
  const box = settings.byTestId('update-status-box');
  await settings.byTestId('check-updates-btn').click();
  await expect(box).toHaveAttribute('data-state', 'AVAILABLE');
  await expect(box).toContainText('¡Nueva versión disponible: v1.0.4!');
  await expect(settings.byTestId('update-notes')).toHaveText('Mejoras de rendimiento y estabilidad en la plataforma.');

  await settings.byTestId('postpone-update-btn').click();
  await expect(settings.byTestId('postponed-badge')).toHaveText('Recordatorio pospuesto');
  await expect.poll(async () => (await storedSettings(page)).postponed_version).toBe('1.0.4');

  await recordLooks(page);
  await settings.byTestId('check-updates-btn').click();
  await expect.poll(() => looks(page)).toEqual([
    'Comprobando...|disabled|no box',
    'Buscar actualizaciones ahora|enabled|¡Nueva versión disponible: v1.0.4! Recordatorio pospuestoMejoras de rendimiento y estabilidad en la plataforma.Descargar e Instalar',
  ]);
  await expect(settings.byTestId('postpone-update-btn')).toHaveCount(0);

  const install = settings.byTestId('install-update-btn');
  await install.click();
  await expect(box).toHaveAttribute('data-state', 'ERROR');
  await expect(box).toHaveText('La firma no corresponde al paquete descargado');
  expect(await page.evaluate(() => (window as unknown as { __emitted: string[] }).__emitted))
    .toEqual(['update-check', 'update-check', 'update-install']);
});
