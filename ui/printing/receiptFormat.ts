// Small formatting helpers shared by the thermal receipt layouts.
import type { WorkshopSettings } from '../store/types';
import { ESC_ALIGN_CENTER, ESC_BOLD_OFF, ESC_BOLD_ON } from './escpos';

/** Columns a line holds: 32 on 58 mm paper, 48 on anything else. */
export function receiptColumns(widthText: string | null | undefined): number {
  return widthText === '58mm' ? 32 : 48;
}

/** Length in characters (code points), not UTF-16 units or bytes. */
export function charLength(text: string): number {
  return Array.from(text).length;
}

/** The first `count` characters of a text (none when count is 0 or negative). */
export function firstChars(text: string, count: number): string {
  return count <= 0 ? '' : Array.from(text).slice(0, count).join('');
}

/**
 * One line with `left` at the start and `right` ending in the last column. The left
 * text is cut to make room; the right text is never cut, and one blank always separates them.
 */
export function fitLine(left: string, right: string, width: number): string {
  const room = width - charLength(right) - 1;
  const keptLeft = charLength(left) > room ? firstChars(left, room) : left;
  const gap = Math.max(1, width - charLength(keptLeft) - charLength(right));
  return keptLeft + ' '.repeat(gap) + right;
}

/** Amount with two decimals after the currency symbol ("$" when the symbol is empty); minus after the symbol. */
export function money(amount: number | null | undefined, currencySymbol: string | null | undefined): string {
  const symbol = currencySymbol || '$';
  const value = amount ?? 0;
  return value < 0 ? `${symbol}-${(-value).toFixed(2)}` : `${symbol}${value.toFixed(2)}`;
}

function localParts(isoTime: string): Date | null {
  // A missing time (null from the local service) is no date, not the start of 1970.
  if (typeof isoTime !== 'string') return null;
  const date = new Date(isoTime);
  return Number.isNaN(date.getTime()) ? null : date;
}

const twoDigits = (n: number) => String(n).padStart(2, '0');

/** Local time as the Spanish (Spain) convention writes it: 9:07:02. An unreadable time stays as stored. */
export function formatLocalTime(isoTime: string): string {
  const date = localParts(isoTime);
  if (!date) return String(isoTime ?? '');
  return `${date.getHours()}:${twoDigits(date.getMinutes())}:${twoDigits(date.getSeconds())}`;
}

/** Local calendar date in the Spanish (Spain) convention: 5/3/2026. An unreadable time stays as stored. */
export function formatLocalDate(isoTime: string): string {
  const date = localParts(isoTime);
  if (!date) return String(isoTime ?? '');
  return `${date.getDate()}/${date.getMonth() + 1}/${date.getFullYear()}`;
}

/** Local date and time in the Spanish (Spain) convention: 5/3/2026, 9:07:02. */
export function formatLocalDateTime(isoTime: string): string {
  const date = localParts(isoTime);
  if (!date) return String(isoTime ?? '');
  return `${formatLocalDate(isoTime)}, ${formatLocalTime(isoTime)}`;
}

/**
 * The centred identity block that opens the service and sale receipts: the workshop's name in
 * bold ("MI TALLER" when it has none), then its slogan, tax id, phone and address when set.
 */
export function workshopIdentityLines(settings: WorkshopSettings): string[] {
  const lines = [ESC_ALIGN_CENTER, ESC_BOLD_ON, settings.name ? settings.name.toUpperCase() : 'MI TALLER', ESC_BOLD_OFF];
  if (settings.slogan) lines.push(settings.slogan);
  if (settings.tax_id) lines.push(`RIF/NIT: ${settings.tax_id}`);
  if (settings.phone) lines.push(`Telf: ${settings.phone}`);
  if (settings.address) lines.push(settings.address);
  return lines;
}
