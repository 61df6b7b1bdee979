// Shared class names and small input helpers of the intake form.
import type { KeyboardEvent } from 'react';

export const inputClass =
  'block w-full rounded-lg border border-slate-700 bg-slate-950 px-3 py-2 text-sm text-slate-100 placeholder:text-slate-500 focus:border-sky-500 focus:outline-none disabled:opacity-50';
export const labelClass = 'mb-1 block text-xs font-medium text-slate-400';
export const sectionTitleClass = 'text-sm font-semibold text-sky-300';

/**
 * Enter in a search box only searches, and the Enter a barcode scanner sends after an IMEI only ends
 * the scan: neither may submit the intake form, which would save the order with whatever customer and
 * device happen to be chosen at that moment.
 */
export function keepEnterFromSaving(event: KeyboardEvent<HTMLInputElement>) {
  if (event.key === 'Enter' && !event.nativeEvent.isComposing) event.preventDefault();
}
