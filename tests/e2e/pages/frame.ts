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

  async lock(): Promise<void> {
    await this.byTestId('header-lock-btn').click();
    await expect(this.lockScreen).toBeVisible();
  }
}
