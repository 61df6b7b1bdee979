// Reading the numbers of an import file's cells.

const DECIMAL_START = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;
const WHOLE_START = /^[+-]?\d+/;
// "12,500", "1,250", "1.200": one separator with exactly three digits after it, and nothing that
// continues the number (another separator and digit, a fourth digit, an exponent). Spanish-speaking
// workshops write prices with two decimals and stock as whole units, so this is a thousands group.
const THOUSANDS_GROUP_START = /^([+-]?)([1-9]\d{0,2})[.,](\d{3})(?![\d]|[.,]\d|[eE][+-]?\d)/;
// "1.234,50" and "12,50": a decimal comma, with or without dots grouping the thousands.
const DECIMAL_COMMA_START = /^([+-]?)(\d{1,3}(?:\.\d{3})+|\d+),(\d+)/;
// "1,234.50": commas grouping the thousands before a decimal point.
const GROUPED_POINT_START = /^([+-]?)(\d{1,3}(?:,\d{3})+)\.(\d+)/;

const finite = (value: number) => (Number.isFinite(value) ? value + 0 : null);

/** "12,500" as 12500, or null when the text does not begin with a single thousands group. */
function readThousandsGroup(text: string): number | null {
  const group = THOUSANDS_GROUP_START.exec(text);
  return group ? finite(Number(`${group[1]}${group[2]}${group[3]}`)) : null;
}

/**
 * A decimal number from the longest beginning of the text that forms one (sign, digits with one
 * decimal point, exponent), or null. A Spanish-locale spreadsheet's decimal comma is read as the
 * decimal point it stands for ("12,50" is 12.5, "1.234,50" is 1234.5), commas grouping
 * thousands before a decimal point are dropped ("1,234.50" is 1234.5), and a single separator
 * followed by exactly three digits groups thousands ("12,500" and "1.200" are 12500 and 1200).
 */
export function readImportDecimal(text: string): number | null {
  const grouped = GROUPED_POINT_START.exec(text);
  if (grouped) return finite(Number(`${grouped[1]}${grouped[2].replace(/,/g, '')}.${grouped[3]}`));
  const thousands = readThousandsGroup(text);
  if (thousands !== null) return thousands;
  const comma = DECIMAL_COMMA_START.exec(text);
  if (comma) return finite(Number(`${comma[1]}${comma[2].replace(/\./g, '')}.${comma[3]}`));
  const plain = DECIMAL_START.exec(text);
  return plain ? finite(Number(plain[0])) : null;
}

/**
 * A whole number from the leading digits (with an optional sign), or null; a single thousands
 * group counts whole ("1.200" and "1,200" are 1200, "5.7" is 5).
 */
export function readImportWhole(text: string): number | null {
  const thousands = readThousandsGroup(text);
  if (thousands !== null) return thousands;
  const digits = WHOLE_START.exec(text);
  return digits ? finite(parseInt(digits[0], 10)) : null;
}
