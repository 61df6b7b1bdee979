// The catalogue browser's choice of models: brand chip, device type and a free search of words in any order.
import type { Device, DeviceType } from '../store/types';
import { queryTokens } from './deviceSuggestions';

export const ALL_BRANDS = 'TODAS';

export const CATALOG_BRAND_CHIPS: readonly string[] = [
  ALL_BRANDS, 'Apple', 'Samsung', 'Xiaomi', 'Redmi', 'POCO', 'Motorola', 'Huawei', 'Honor', 'Google', 'Tecno', 'Infinix',
  'OnePlus', 'OPPO', 'Realme', 'vivo', 'Sony', 'Nokia', 'ASUS', 'Nothing',
];

export type CatalogTypeFilter = DeviceType | 'ALL';

export const CATALOG_TYPE_BUTTONS: readonly { type: CatalogTypeFilter; label: string }[] = [
  { type: 'ALL', label: 'Todos' },
  { type: 'SMARTPHONE', label: 'Smartphones' },
  { type: 'TABLET', label: 'Tablets' },
  { type: 'SMARTWATCH', label: 'Watches' },
];

export const MAX_CATALOG_CARDS = 100;

export interface CatalogChoice {
  search: string;
  brand: string;
  type: CatalogTypeFilter;
}

// The lower-cased text a search looks in, built once per catalogue record.
const searchable = new WeakMap<Device, string>();

function searchTextOf(device: Device): string {
  let text = searchable.get(device);
  if (text === undefined) {
    text = [device.brand, device.family, device.commercial_name, device.exact_model, device.codename, device.manufacturer_model_number]
      .map((field) => field ?? '')
      .join(' ')
      .toLowerCase();
    searchable.set(device, text);
  }
  return text;
}

export const sameBrand = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** The first models, in catalogue order, that match the chosen brand, type and every search word. */
export function filterCatalog(catalog: readonly Device[], choice: CatalogChoice, limit = MAX_CATALOG_CARDS): Device[] {
  const tokens = queryTokens(choice.search);
  const anyBrand = sameBrand(choice.brand, ALL_BRANDS);
  const shown: Device[] = [];
  for (const device of catalog) {
    if (shown.length >= limit) break;
    if (!anyBrand && !sameBrand(device.brand ?? '', choice.brand)) continue;
    if (choice.type !== 'ALL' && device.device_type !== choice.type) continue;
    const text = searchTextOf(device);
    if (tokens.every((token) => text.includes(token))) shown.push(device);
  }
  return shown;
}
