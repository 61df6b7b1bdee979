import { expect, test } from '@playwright/test';
import { readTables } from './pages/database';
import { FramePage } from './pages/frame';

const ADMIN_PIN = '4826';
const TECH_PIN = '7391';

test('first run: the wizard opens the interface as administrator, a reload asks for the PIN', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Prueba', adminPin: ADMIN_PIN, techName: 'Ana', techPin: TECH_PIN });

  // Open straight away as ADMIN, without asking the PIN just chosen.
  await expect(frame.lockScreen).toBeHidden();
  await expect(frame.roleBadge).toHaveText('ADMIN');
  for (const button of frame.adminButtons()) await expect(button).toBeVisible();

  await page.reload();
  await expect(frame.lockScreen).toBeVisible();
  await expect(frame.byTestId('accounts-indicator')).toContainText('Ana');

  // A four-digit PIN unlocks on its fourth digit, with no Enter.
  await frame.tapPin(ADMIN_PIN);
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  await expect(frame.roleBadge).toHaveText('ADMIN');

  // A technician's PIN opens as TECH and hides the administrator's buttons.
  await frame.lock();
  await page.keyboard.type(TECH_PIN);
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  await expect(frame.roleBadge).toHaveText('TÉCNICO');
  for (const button of frame.adminButtons()) await expect(button).toHaveCount(0);
  await expect(frame.byTestId('header-lock-btn')).toBeVisible();
  await expect(frame.themeToggle).toBeVisible();
});

test('four failed PINs start a pause with the keypad disabled', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Pausa', adminPin: ADMIN_PIN });
  await frame.lock();

  for (let attempt = 1; attempt <= 3; attempt++) {
    await frame.tapPin('1111');
    await expect(frame.pinError).toHaveText('PIN incorrecto. Intente nuevamente.', { timeout: 15_000 });
    await expect.poll(() => frame.filledDots()).toBe(0);
  }
  await frame.tapPin('1111');
  await expect(frame.lockoutBanner).toBeVisible({ timeout: 15_000 });
  await expect(frame.lockoutBanner).toContainText('Pausa de Seguridad Activa');
  await expect(frame.lockoutBanner).toContainText(/Espere [1-5]s para reintentar\./);
  await expect(frame.byTestId('keypad-1')).toBeDisabled();
  await expect(frame.byTestId('keypad-submit')).toBeDisabled();
  await expect(frame.pinError).toHaveCount(0);

  // A restart keeps the pause.
  await page.reload();
  await expect(frame.lockoutBanner).toBeVisible();
  await expect(frame.byTestId('keypad-1')).toBeDisabled();

  // The pause ends by itself and the keypad works again.
  await expect(frame.lockoutBanner).toBeHidden({ timeout: 10_000 });
  await expect(frame.byTestId('keypad-1')).toBeEnabled();

  // The count was kept: the fifth failure pauses for 15 seconds.
  await frame.tapPin('1111');
  await expect(frame.lockoutBanner).toContainText(/Espere 1[0-5]s para reintentar\./, { timeout: 15_000 });
});

for (const wrongEntries of [10, 25]) {
  test(`${wrongEntries} wrong PINs typed at 5 ms a key, then the right one: no failure counted during a pause`, async ({ page }) => {
    // Every state the lock screen stores, in the order it stores them.
    await page.addInitScript(() => {
      const writes: string[] = [];
      (window as unknown as { __qvLockoutWrites: string[] }).__qvLockoutWrites = writes;
      const setItem = Storage.prototype.setItem;
      Storage.prototype.setItem = function (key: string, value: string) {
        if (key === 'quintavelloro_pin_lockout_state') writes.push(value);
        return setItem.call(this, key, value);
      };
    });
    const frame = new FramePage(page);
    await frame.open();
    await frame.completeSetup({ name: 'Taller Ráfaga', adminPin: ADMIN_PIN });
    await frame.lock();

    for (let entry = 0; entry < wrongEntries; entry++) {
      await page.keyboard.type(String(1000 + entry), { delay: 5 });
      await page.keyboard.press('Escape');
    }
    await page.keyboard.type(ADMIN_PIN, { delay: 5 });
    const rightTypedAt = await page.evaluate(() => Date.now());

    await expect(frame.lockoutBanner).toBeVisible({ timeout: 15_000 });
    await expect(frame.lockoutBanner).toContainText(/Espere [1-5]s para reintentar\./);
    await page.waitForTimeout(1_000);
    const writes = (await page.evaluate(() => (window as unknown as { __qvLockoutWrites: string[] }).__qvLockoutWrites))
      .map((text) => JSON.parse(text) as { attempts: number; lockedUntil: number; lastFailedAt: number });

    // Each failure counted once and in turn; three cost nothing, the fourth starts the first pause,
    // and no failure is counted before the pause it follows has ended.
    expect(writes.map((state) => state.attempts)).toEqual(writes.map((_, i) => i + 1));
    expect(writes.slice(0, 4).map((state) => state.lockedUntil > 0)).toEqual([false, false, false, true]);
    writes.slice(1).forEach((state, i) => expect(state.lastFailedAt).toBeGreaterThanOrEqual(writes[i].lockedUntil));
    // The right PIN, typed while the first pause was on, did not open the terminal.
    if (rightTypedAt < writes[3].lockedUntil) {
      expect(writes).toHaveLength(4);
      await expect(frame.lockScreen).toBeVisible();
      await expect(frame.lockoutBanner).toBeVisible();
    }

    // After the pause the right PIN opens the terminal.
    await expect(frame.lockoutBanner).toBeHidden({ timeout: 20_000 });
    await page.keyboard.type(ADMIN_PIN, { delay: 5 });
    await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
    await expect(frame.roleBadge).toHaveText('ADMIN');
  });
}

test('the theme survives a reload', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await expect(page.locator('html')).toHaveClass(/dark/);
  await frame.completeSetup({ name: 'Taller Tema', adminPin: ADMIN_PIN });

  await expect(frame.themeToggle).toHaveAttribute('title', 'Cambiar a modo Claro');
  await frame.themeToggle.click();
  await expect(page.locator('html')).not.toHaveClass(/dark/);
  await expect(frame.themeToggle).toHaveAttribute('title', 'Cambiar a modo Oscuro');

  await page.reload();
  await expect(frame.lockScreen).toBeVisible();
  await expect(page.locator('html')).not.toHaveClass(/dark/);
  expect(await page.evaluate(() => localStorage.getItem('quintavelloro_theme'))).toBe('light');
});

test('a database that cannot be opened shows the error screen, and the retry recovers', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as { __qvBlockDb: boolean };
    w.__qvBlockDb = true;
    const open = IDBFactory.prototype.open;
    IDBFactory.prototype.open = function (this: IDBFactory, ...args: Parameters<IDBFactory['open']>) {
      if (w.__qvBlockDb) throw new DOMException('Almacenamiento bloqueado por la prueba', 'UnknownError');
      return open.apply(this, args);
    };
  });
  const frame = new FramePage(page);
  await frame.open();
  await expect(frame.errorScreen).toBeVisible();
  await expect(frame.errorScreen).toContainText('Error al acceder a la base de datos local');

  await page.evaluate(() => { (window as unknown as { __qvBlockDb: boolean }).__qvBlockDb = false; });
  await frame.byTestId('retry-settings-btn').click();
  await expect(frame.wizard).toBeVisible({ timeout: 30_000 });
  await expect(frame.errorScreen).toHaveCount(0);
});

test('a failed first catalogue load shows the error screen, and the retry loads the catalogue', async ({ page }) => {
  await page.addInitScript(() => {
    const w = window as unknown as { __qvBlockCatalog: boolean };
    w.__qvBlockCatalog = true;
    const add = IDBObjectStore.prototype.add;
    IDBObjectStore.prototype.add = function (this: IDBObjectStore, ...args: Parameters<IDBObjectStore['add']>) {
      if (w.__qvBlockCatalog && this.name === 'devices') throw new DOMException('Cuota de almacenamiento agotada', 'QuotaExceededError');
      return add.apply(this, args);
    };
  });
  const frame = new FramePage(page);
  await frame.open();
  await expect(frame.errorScreen).toBeVisible({ timeout: 30_000 });
  await expect(frame.errorScreen).toContainText('Error al acceder a la base de datos local');

  await page.evaluate(() => { (window as unknown as { __qvBlockCatalog: boolean }).__qvBlockCatalog = false; });
  await frame.byTestId('retry-settings-btn').click();
  await expect(frame.wizard).toBeVisible({ timeout: 30_000 });
  await expect.poll(async () => (await readTables(page, ['devices'])).devices.length, { timeout: 30_000 }).toBe(2452);
  await expect(frame.errorScreen).toHaveCount(0);
});

for (const order of ['in typing order', 'with the five-digit entry held back']) {
  test(`overlapping verifications hand over the account of the whole entry, ${order}`, async ({ page }) => {
    if (order !== 'in typing order') {
      // Holds back the derivation of any five-digit entry until the six-digit one has answered, or for a
      // second at most: entries are judged one at a time, so the six-digit one waits for the five-digit one.
      await page.addInitScript(() => {
        const w = window as unknown as { __qvReorder: boolean };
        const subtle = crypto.subtle;
        const importKey = subtle.importKey.bind(subtle);
        const deriveBits = subtle.deriveBits.bind(subtle);
        const lengths = new WeakMap<CryptoKey, number>();
        let sixAnswered: () => void = () => {};
        const six = new Promise<void>((resolve) => { sixAnswered = resolve; });
        subtle.importKey = (async (...args: Parameters<SubtleCrypto['importKey']>) => {
          const key = await (importKey as (...a: unknown[]) => Promise<CryptoKey>)(...args);
          lengths.set(key, (args[1] as ArrayBuffer).byteLength);
          return key;
        }) as SubtleCrypto['importKey'];
        subtle.deriveBits = (async (params: Pbkdf2Params, key: CryptoKey, length: number) => {
          const bits = await deriveBits(params, key, length);
          if (w.__qvReorder && lengths.get(key) === 6) sixAnswered();
          if (w.__qvReorder && lengths.get(key) === 5) {
            await Promise.race([six, new Promise((resolve) => setTimeout(resolve, 1000))]);
            await new Promise((resolve) => setTimeout(resolve, 100));
          }
          return bits;
        }) as SubtleCrypto['deriveBits'];
      });
    }
    const frame = new FramePage(page);
    await frame.open();
    // The technician's six-digit PIN begins with the administrator's four.
    await frame.completeSetup({ name: 'Taller Solape', adminPin: ADMIN_PIN, techName: 'Luis', techPin: `${ADMIN_PIN}19` });
    await frame.lock();
    await page.evaluate(() => { (window as unknown as { __qvReorder: boolean }).__qvReorder = true; });
    await page.keyboard.type(`${ADMIN_PIN}19`);
    await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
    await expect(frame.roleBadge).toHaveText('TÉCNICO');
    // The shorter entries' failures, whenever they arrive, leave no count behind the success.
    expect(await page.evaluate(() => localStorage.getItem('quintavelloro_pin_lockout_state'))).toBeNull();
  });
}

test('support menu, remote services and the hidden manual synchronisation', async ({ page }) => {
  await page.addInitScript(() => {
    const opened: unknown[][] = [];
    (window as unknown as { __opened: unknown[][] }).__opened = opened;
    window.open = (...args: unknown[]) => { opened.push(args); return null; };
  });
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Soporte', adminPin: ADMIN_PIN });

  // A press inside the drop-down leaves it open; a press elsewhere on the header closes it.
  await frame.byTestId('header-support-btn').click();
  const dropdown = frame.byTestId('header-support-dropdown');
  await dropdown.dispatchEvent('mousedown');
  await expect(dropdown).toBeVisible();
  await frame.roleBadge.click();
  await expect(dropdown).toHaveCount(0);

  await frame.byTestId('header-support-btn').click();
  await frame.byTestId('support-contact-option').click();
  await expect(frame.byTestId('header-support-dropdown')).toHaveCount(0);
  const opened = await page.evaluate(() => (window as unknown as { __opened: unknown[][] }).__opened);
  expect(opened).toHaveLength(1);
  expect(opened[0][0]).toMatch(/\/\d+\?text=Hola%2C%20necesito%20soporte%20para%20QUINTAVELLORO$/);
  expect(opened[0][2]).toBe('noopener,noreferrer');

  await frame.byTestId('header-support-btn').click();
  await frame.byTestId('support-services-option').click();
  await expect(frame.byTestId('remote-services-modal-overlay')).toBeVisible();
  await expect(frame.byTestId('header-support-dropdown')).toHaveCount(0);
  await frame.byTestId('close-remote-services-btn').click();
  await expect(frame.byTestId('remote-services-modal-overlay')).toHaveCount(0);

  // The manual synchronisation button is hidden; without a local service its toast warns and goes.
  await expect(frame.byTestId('sync-pill-btn')).toBeHidden();
  await frame.byTestId('sync-pill-btn').evaluate((button: HTMLElement) => button.click());
  const toast = frame.byTestId('sync-toast-feedback');
  await expect(toast).toBeVisible();
  await expect(toast).not.toHaveText('Sincronizando con el servidor central...', { timeout: 15_000 });
  await expect(toast).toBeHidden({ timeout: 10_000 });
});

test('a saved order asks to print only when wanted, and the lock screen covers the prompt and the ticket', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Impresión', adminPin: ADMIN_PIN });

  // Without the print question the form simply closes.
  await frame.receiveDevice({ brand: 'Motorola', model: 'Moto G84', fault: 'No enciende', askPrint: false });
  await expect(frame.orderForm).toHaveCount(0);
  await expect(frame.printPromptTitle).toHaveCount(0);

  await frame.receiveDevice({ brand: 'Xiaomi', model: 'Redmi Note 13', fault: 'Pantalla rota', askPrint: true });
  await expect(frame.orderForm).toHaveCount(0);
  await expect(frame.printPromptTitle).toHaveText('¿Deseas imprimir este documento?');
  const prompt = page.getByRole('dialog');
  await expect(prompt).toContainText('Ticket de Orden de Reparación');
  await expect(prompt).toContainText(/Orden #OT-\d{4}-\d{4}/);
  await expect(prompt).toContainText('Dispositivo: Xiaomi Redmi Note 13 • Total: $0.00');
  const orderNumber = (await prompt.textContent())!.match(/OT-\d{4}-\d{4}/)![0];

  // The lock button stays reachable from the keyboard under the prompt: the lock screen must cover it.
  await frame.lockFromKeyboard();
  expect(await frame.lockScreenIsOnTop()).toBe(true);
  await frame.tapPin(ADMIN_PIN);
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  await expect(frame.printPromptTitle).toBeVisible();

  await page.getByTestId('print-prompt-confirm-btn').click();
  await expect(frame.printPromptTitle).toHaveCount(0);
  await expect(page.getByTestId('thermal-receipt')).toContainText(orderNumber);
  await frame.lockFromKeyboard();
  expect(await frame.lockScreenIsOnTop()).toBe(true);
});

test('at the smallest window the host allows, every header button stays on screen and the workshop name shows', async ({ page }) => {
  await page.setViewportSize({ width: 1000, height: 650 });
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller con un nombre bastante largo para la cabecera', adminPin: ADMIN_PIN });

  const buttons = [...frame.adminButtons(), frame.themeToggle, frame.byTestId('header-lock-btn'), page.getByRole('button', { name: 'Recibir Equipo' })];
  for (const button of buttons) {
    const box = (await button.boundingBox())!;
    expect(box.x + box.width).toBeLessThanOrEqual(1000);
  }
  expect(await page.evaluate(() => document.documentElement.scrollWidth)).toBeLessThanOrEqual(1000);
  // The long name is cut, not dropped: a readable part of it stays beside the search field.
  const name = page.locator('header').getByTitle('Taller con un nombre bastante largo para la cabecera');
  expect((await name.boundingBox())!.width).toBeGreaterThanOrEqual(48);
});

test('the keyboard cannot reach the interface beneath the setup wizard, the lock screen or the intake form', async ({ page }) => {
  const frame = new FramePage(page);
  // Where each press of Tab lands: inside the given layer, or nowhere in particular (the page itself).
  const tabStaysIn = async (layerTestId: string) => {
    for (let press = 0; press < 40; press++) {
      await page.keyboard.press('Tab');
      const outside = await page.evaluate((id) => {
        const active = document.activeElement;
        if (!active || active === document.body) return null;
        return active.closest(`[data-testid="${id}"]`) ? null : active.outerHTML.slice(0, 120);
      }, layerTestId);
      expect(outside).toBeNull();
    }
  };

  await frame.open();
  await expect(frame.wizard).toBeVisible();
  await tabStaysIn('initial-setup-modal-overlay');
  await frame.completeSetup({ name: 'Taller Foco', adminPin: ADMIN_PIN });

  await frame.lock();
  await tabStaysIn('lock-screen-container');
  // Space presses whatever control the focus reached (here a key of the pad): nothing beneath opens.
  await page.keyboard.press('Space');
  await frame.byTestId('keypad-clear').click();
  await frame.tapPin(ADMIN_PIN);
  await expect(frame.lockScreen).toBeHidden({ timeout: 15_000 });
  await expect(page.getByRole('dialog')).toHaveCount(0);

  // The header beneath the intake form's backdrop is as far out of reach as it is for the pointer.
  await page.getByRole('button', { name: 'Recibir Equipo' }).focus();
  await page.keyboard.press('Enter');
  await expect(frame.orderForm).toBeVisible();
  await tabStaysIn('work-order-form');
});

test('at the smallest window the lock screen shows whole, also with a two-line name and the pause banner', async ({ page }) => {
  await page.setViewportSize({ width: 1000, height: 650 });
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Servicio Técnico Integral de Telefonía Ñandú', adminPin: ADMIN_PIN });
  await page.evaluate(() => localStorage.setItem('quintavelloro_pin_lockout_state',
    JSON.stringify({ attempts: 8, lockedUntil: Date.now() + 300_000, lastFailedAt: Date.now() })));
  await frame.lock();
  await expect(frame.lockoutBanner).toBeVisible();

  // Each part of the card can be brought into the window, its top as well as its bottom.
  const parts = [frame.lockScreen.getByRole('heading'), frame.byTestId('accounts-indicator'), frame.lockoutBanner,
    frame.byTestId('keypad-submit'), frame.lockScreen.getByText('PIN Técnico (Restringido)')];
  for (const part of parts) {
    await part.scrollIntoViewIfNeeded();
    const box = (await part.boundingBox())!;
    expect(box.y).toBeGreaterThanOrEqual(0);
    expect(box.y + box.height).toBeLessThanOrEqual(650);
  }
});

test('a long staff list scrolls inside its panel and leaves the keypad in view', async ({ page }) => {
  await page.setViewportSize({ width: 1000, height: 650 });
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Centro', adminPin: ADMIN_PIN });
  await page.evaluate(() => new Promise<void>((resolve, reject) => {
    const opening = indexedDB.open('QuintavelloroDB');
    opening.onerror = () => reject(opening.error);
    opening.onsuccess = () => {
      const store = opening.result.transaction('settings', 'readwrite').objectStore('settings');
      const reading = store.getAll();
      reading.onsuccess = () => {
        const row = reading.result[0];
        row.technicians = Array.from({ length: 60 }, (_, i) => ({ id: `tech_${i}`, name: `Técnico número ${i + 1}`, pin: '', active: true }));
        store.put(row).onsuccess = () => { opening.result.close(); resolve(); };
      };
    };
  }));
  await page.reload();
  await expect(frame.byTestId('account-badge-tech-tech_59')).toBeAttached();
  const box = (await frame.byTestId('keypad-submit').boundingBox())!;
  expect(box.y + box.height).toBeLessThanOrEqual(650);
});

test('the key the search field shows opens the global search; the same key or Escape closes it, and no key opens it over another dialog', async ({ page }) => {
  const frame = new FramePage(page);
  await frame.open();
  await frame.completeSetup({ name: 'Taller Atajo', adminPin: ADMIN_PIN });
  const input = page.getByPlaceholder('Búsqueda global instantánea: Órdenes, Clientes, Repuestos o Catálogo...');

  for (const [opener, closer] of [['Control+k', 'Control+k'], ['Meta+k', 'Escape'], ['Control+K', 'Meta+k']]) {
    await page.keyboard.press(opener);
    await expect(input).toBeFocused();
    await page.keyboard.press(closer);
    await expect(input).toHaveCount(0);
  }

  await frame.byTestId('header-settings-btn').click();
  await page.keyboard.press('Control+k');
  await expect(frame.byTestId('workshop-settings-modal')).toBeVisible();
  await expect(input).toHaveCount(0);
  await frame.byTestId('close-settings-btn').click();

  await frame.lock();
  await page.keyboard.press('Control+k');
  await expect(input).toHaveCount(0);
});
