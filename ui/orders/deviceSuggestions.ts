// Catalogue suggestions for the intake form's device search.
import type { Device } from '../store/types';

export const MAX_SUGGESTIONS = 8;

// The lower-cased searchable text of each model, built once per catalogue record.
const searchableText = new WeakMap<Device, string>();

function searchTextOf(device: Device): string {
  let text = searchableText.get(device);
  if (text === undefined) {
    text = [device.brand, device.family, device.commercial_name, device.exact_model, device.codename ?? '']
      .join(' ')
      .toLowerCase();
    searchableText.set(device, text);
  }
  return text;
}

/** Lower-cased words of a query; none for a blank query. */
export function queryTokens(query: string): string[] {
  const trimmed = query.toLowerCase().trim();
  return trimmed === '' ? [] : trimmed.split(/\s+/);
}

/**
 * The first matches in catalogue order: every token must occur in the model's searchable text.
 * A blank query shows no list, so it suggests nothing.
 */
export function suggestDevices(catalog: readonly Device[], query: string, limit = MAX_SUGGESTIONS): Device[] {
  const tokens = queryTokens(query);
  const found: Device[] = [];
  if (tokens.length === 0) return found;
  for (const device of catalog) {
    if (found.length >= limit) break;
    const text = searchTextOf(device);
    if (tokens.every((token) => text.includes(token))) found.push(device);
  }
  return found;
}
