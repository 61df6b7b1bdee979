import type { KeyboardEvent } from 'react';

/**
 * Enter in a search box only searches, and the Enter a barcode scanner sends after an IMEI only ends
 * the scan: neither may submit the intake form, which would save the order with whatever customer and
 * device happen to be chosen at that moment.
 */
export function keepEnterFromSaving(event: KeyboardEvent<HTMLInputElement>) {
  if (event.key === 'Enter' && !event.nativeEvent.isComposing) event.preventDefault();
}
