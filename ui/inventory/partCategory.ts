// Guessing a part's category from a free text (an import's category column).
import type { PartCategory } from '../store/types';

/** Tried in this order; the first category with a keyword inside the text wins. */
export const CATEGORY_KEYWORDS: readonly [PartCategory, readonly string[]][] = [
  ['SCREEN', ['pantalla', 'display', 'screen', 'lcd', 'oled']],
  ['BATTERY', ['bateria', 'batería', 'battery']],
  ['CHARGING_PORT', ['carga', 'puerto', 'pin', 'dock', 'charging']],
  ['FLEX_CABLE', ['flex', 'cable']],
  ['CAMERA', ['camara', 'cámara', 'camera', 'lente']],
  ['HOUSING', ['tapa', 'chasis', 'housing', 'marco']],
  ['SPEAKER_MIC', ['altavoz', 'auricular', 'microfono', 'micrófono', 'speaker']],
  ['IC_CHIP', ['ic', 'chip', 'integrado']],
  ['ACCESSORY', ['accesorio', 'cable', 'cargador', 'funda', 'forro', 'vidrio']],
  ['TOOL', ['herramienta', 'cautin', 'tool', 'flux']],
];

/** The category a text names; keywords are plain substrings ("ic" matches inside any word). */
export function classifyPartCategory(text: string | null | undefined): PartCategory {
  const lower = (text ?? '').toLowerCase().trim();
  if (lower === '') return 'OTHER';
  for (const [category, keywords] of CATEGORY_KEYWORDS) {
    if (keywords.some((keyword) => lower.includes(keyword))) return category;
  }
  return 'OTHER';
}
