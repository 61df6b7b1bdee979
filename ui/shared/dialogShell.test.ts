// Every dialog is framed by DialogShell, so all of them keep their place and size while open. The
// lock screen and the setup wizard are whole-window screens of their own, not dialogs over a screen.
import { readdirSync, readFileSync } from 'node:fs';
import { join, relative } from 'node:path';
import { describe, expect, it } from 'vitest';

const UI = join(__dirname, '..');
const OWN_LAYERS = new Set(['shared/DialogShell.tsx', 'lock/PinLockScreen.tsx', 'lock/InitialSetupWizard.tsx']);

function components(folder: string): string[] {
  return readdirSync(folder, { withFileTypes: true }).flatMap((entry) => {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) return components(path);
    return entry.name.endsWith('.tsx') && !entry.name.includes('.test.') ? [path] : [];
  });
}

describe('dialog frames', () => {
  it('no component draws a whole-window layer of its own', () => {
    const ownLayers = components(UI)
      .map((path) => relative(UI, path).split('\\').join('/'))
      .filter((name) => !OWN_LAYERS.has(name) && /\bfixed inset-0\b/.test(readFileSync(join(UI, name), 'utf8')));
    expect(ownLayers).toEqual([]);
  });
});
