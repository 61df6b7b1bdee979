// A device typed as free text when the catalogue has no match.

export const FREE_TEXT_BRANDS = [
  'Apple', 'Samsung', 'Xiaomi', 'Redmi', 'Motorola', 'Huawei', 'Honor', 'Oppo', 'Vivo', 'Realme',
  'Infinix', 'Tecno', 'Sony', 'LG', 'Google', 'ZTE', 'OnePlus', 'Alcatel', 'Nokia', 'Poco',
] as const;

export const UNKNOWN_BRAND = 'Otro / Multimarca';

export interface FreeTextDevice {
  brand: string;
  model: string;
  searchText: string;
}

/**
 * Reads the typed text as brand and model. A known first word becomes the brand as the list
 * spells it; otherwise the brand field keeps what it holds, or takes "Otro / Multimarca" when empty.
 * A blank text gives null (nothing changes).
 */
export function readFreeTextDevice(text: string, currentBrand: string): FreeTextDevice | null {
  const trimmed = text.trim();
  if (trimmed === '') return null;
  const firstWord = trimmed.split(/\s/, 1)[0];
  const known = FREE_TEXT_BRANDS.find((brand) => brand.toLowerCase() === firstWord.toLowerCase());
  if (known) {
    const rest = trimmed.slice(firstWord.length).trim();
    return { brand: known, model: rest || trimmed, searchText: trimmed };
  }
  return { brand: currentBrand || UNKNOWN_BRAND, model: trimmed, searchText: trimmed };
}
