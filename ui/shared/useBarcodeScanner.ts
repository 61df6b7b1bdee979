/**
 * useBarcodeScanner: listens for a keyboard-wedge barcode scanner while the screen that calls it
 * is shown and within reach, wherever the keyboard focus is, and hands each finished code to `onScan`.
 *
 *   useBarcodeScanner({ onScan: (code) => addScannedPart(code) });
 *
 * One capture-phase `keydown` listener on the window, registered again only when one of the
 * settings changes; a new `onScan` alone is picked up without registering again.
 */
import { useContext, useEffect, useRef } from 'react';
import { ScreenReachable } from './screenReachable';
import { BarcodeBurst, DEFAULT_SCANNER_SETTINGS, type BarcodeScannerSettings } from './barcodeBurst';

export interface BarcodeScannerOptions extends Partial<BarcodeScannerSettings> {
  onScan: (code: string) => void;
  enabled?: boolean;
}

export function useBarcodeScanner(options: BarcodeScannerOptions): void {
  const onScanRef = useRef(options.onScan);
  onScanRef.current = options.onScan;

  // Off while the screen is out of reach (behind the lock screen, for one): its keys go to what covers it.
  const reachable = useContext(ScreenReachable);
  const enabled = (options.enabled ?? true) && reachable;
  const maxDelayMs = options.maxDelayMs ?? DEFAULT_SCANNER_SETTINGS.maxDelayMs;
  const minLength = options.minLength ?? DEFAULT_SCANNER_SETTINGS.minLength;
  const preventDefault = options.preventDefault ?? DEFAULT_SCANNER_SETTINGS.preventDefault;
  const ignoreInputs = options.ignoreInputs ?? DEFAULT_SCANNER_SETTINGS.ignoreInputs;

  useEffect(() => {
    if (!enabled) return undefined;
    const burst = new BarcodeBurst({ maxDelayMs, minLength, preventDefault, ignoreInputs }, (code) => onScanRef.current(code));
    const listener = (event: KeyboardEvent) => burst.handleKey(event);
    window.addEventListener('keydown', listener, true);
    return () => {
      window.removeEventListener('keydown', listener, true);
      burst.reset();
    };
  }, [enabled, maxDelayMs, minLength, preventDefault, ignoreInputs]);
}
