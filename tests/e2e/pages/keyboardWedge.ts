// Typing as a keyboard-wedge scanner (or a person) does: each key carries the time it was typed,
// set here exactly, so the gaps between keys do not depend on how busy the machine is.
import type { Page } from '@playwright/test';

interface Key {
  key: string;
  text: string;
  code?: string;
  windowsVirtualKeyCode?: number;
}

const ENTER: Key = { key: 'Enter', code: 'Enter', windowsVirtualKeyCode: 13, text: '\r' };

/** Types `text` with its keys `gapMs` apart, then Enter `gapMs` after the last one, wherever the focus is. */
export async function typeWithGaps(page: Page, text: string, gapMs: number): Promise<void> {
  const cdp = await page.context().newCDPSession(page);
  const start = Date.now();
  const at = (index: number) => (start + index * gapMs) / 1000;
  try {
    const keys: Key[] = [...text].map((key) => ({ key, text: key }));
    for (const [index, key] of [...keys, ENTER].entries()) {
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...key, timestamp: at(index) });
      await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', key: key.key, code: key.code, timestamp: at(index) + 0.001 });
    }
  } finally {
    await cdp.detach();
  }
}

/** A scanner: the code's keys 10 ms apart, then Enter. */
export const scanCode = (page: Page, code: string) => typeWithGaps(page, code, 10);
