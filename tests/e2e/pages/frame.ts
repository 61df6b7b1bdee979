// Page object of the application frame: header, lock screen and first-run wizard.
import { expect, type Locator, type Page } from '@playwright/test';

export class FramePage {
  constructor(readonly page: Page) {}

  byTestId(id: string): Locator {
    return this.page.getByTestId(id);
  }

  get wizard() { return this.byTestId('initial-setup-modal-overlay'); }
  get lockScreen() { return this.byTestId('lock-screen-container'); }
  get roleBadge() { return this.byTestId('user-role-badge'); }
  get lockoutBanner() { return this.byTestId('pin-lockout-banner'); }
  get pinError() { return this.byTestId('pin-error-message'); }
  get errorScreen() { return this.byTestId('settings-error-screen'); }
  get themeToggle() { return this.byTestId('theme-toggle-btn'); }
  get orderForm() { return this.byTestId('work-order-form'); }
  get printPromptTitle() { return this.byTestId('print-prompt-title'); }

  adminButtons(): Locator[] {
    return ['header-technicians-btn', 'header-printer-btn', 'header-closing-btn', 'header-settings-btn'].map((id) => this.byTestId(id));
  }

  async open(): Promise<void> {
    await this.page.goto('/');
  }

  async completeSetup(values: { name: string; adminPin: string; techName?: string; techPin?: string }): Promise<void> {
    await expect(this.wizard).toBeVisible();
    await this.byTestId('setup-workshop-name').fill(values.name);
    await this.byTestId('setup-admin-pin').fill(values.adminPin);
    await this.byTestId('setup-admin-pin-confirm').fill(values.adminPin);
    if (values.techName) await this.byTestId('setup-tech-name').fill(values.techName);
    if (values.techPin) await this.byTestId('setup-tech-pin').fill(values.techPin);
    await this.byTestId('setup-submit-btn').click();
    await expect(this.wizard).toBeHidden({ timeout: 15_000 });
  }

  /** Presses the keypad keys of the PIN one by one. */
  async tapPin(pin: string): Promise<void> {
    for (const digit of pin) await this.byTestId(`keypad-${digit}`).click();
  }

  async filledDots(): Promise<number> {
    return this.page.locator('[data-testid^="pin-dot-"][data-filled="true"]').count();
  }

  /** Receives a device through the intake form with the fewest fields the save needs. */
  async receiveDevice(values: { brand: string; model: string; fault: string; askPrint: boolean }): Promise<void> {
    await this.page.getByRole('button', { name: 'Recibir Equipo' }).click();
    const form = this.orderForm;
    await form.getByTestId('device-search-input').fill(`${values.brand} ${values.model}`);
    await form.getByRole('button', { name: /^Registrar como texto libre/ }).click();
    await form.getByLabel('Marca', { exact: true }).fill(values.brand);
    await form.getByLabel('Modelo Comercial', { exact: true }).fill(values.model);
    await form.getByLabel('Falla Manifestada por el Cliente *', { exact: true }).fill(values.fault);
    await form.getByLabel('Preguntar si deseo imprimir ticket térmico al guardar').setChecked(values.askPrint);
    await form.getByRole('button', { name: 'Registrar e Ingresar Orden' }).click();
  }

  /** Presses the header's lock button the way the keyboard reaches it, also beneath an open dialog. */
  async lockFromKeyboard(): Promise<void> {
    await this.byTestId('header-lock-btn').evaluate((button: HTMLElement) => {
      button.focus();
      button.click();
    });
    await expect(this.lockScreen).toBeVisible();
  }

  /** Whether the lock screen is what the middle of the window shows, above every dialog. */
  async lockScreenIsOnTop(): Promise<boolean> {
    return this.page.evaluate(() => {
      const top = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
      return !!top?.closest('[data-testid="lock-screen-container"]');
    });
  }

  async lock(): Promise<void> {
    await this.byTestId('header-lock-btn').click();
    await expect(this.lockScreen).toBeVisible();
  }
}
