// The interface's light or dark theme, kept in local storage and mirrored by the html
// element's "dark" class. Any stored value other than "dark" shows the light theme.
import { storageGet, storageSet } from '../store/safeStorage';

export const THEME_KEY = 'quintavelloro_theme';

export type UiTheme = 'dark' | 'light';

/** The stored value as it is (missing means "dark"). */
export function readStoredTheme(): string {
  return storageGet(THEME_KEY) ?? 'dark';
}

export function nextTheme(current: string): UiTheme {
  return current === 'dark' ? 'light' : 'dark';
}

export function applyThemeClass(theme: string): void {
  document.documentElement.classList.toggle('dark', theme === 'dark');
}

export function storeTheme(theme: UiTheme): void {
  storageSet(THEME_KEY, theme);
}
