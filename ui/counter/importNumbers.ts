// Reading the numbers of an import file's cells.

const DECIMAL_START = /^[+-]?(?:\d+\.?\d*|\.\d+)(?:[eE][+-]?\d+)?/;
const WHOLE_START = /^[+-]?\d+/;
// "1.234,50" and "12,50": a decimal comma, with or without dots grouping the thousands.
const DECIMAL_COMMA_START = /^([+-]?)(\d{1,3}(?:\.\d{3})+|\d+),(\d+)/;
// "1,234.50": commas grouping the thousands before a decimal point.
const GROUPED_POINT_START = /^([+-]?)(\d{1,3}(?:,\d{3})+)\.(\d+)/;

const finite = (value: number) => (Number.isFinite(value) ? value + 0 : null);

/**
 * A decimal number from the longest beginning of the text that forms one (sign, digits with one
 * decimal point, exponent), or null. A Spanish-locale spreadsheet's decimal comma is read as the
 * decimal point it stands for ("12,50" is 12.5, "1.234,50" is 1234.5), and commas grouping
 * thousands before a decimal point are dropped ("1,234.50" is 1234.5).
 */
export function readImportDecimal(text: string): number | null {
  const grouped = GROUPED_POINT_START.exec(text);
  if (grouped) return finite(Number(`${grouped[1]}${grouped[2].replace(/,/g, '')}.${grouped[3]}`));
  const comma = DECIMAL_COMMA_START.exec(text);
  if (comma) return finite(Number(`${comma[1]}${comma[2].replace(/\./g, '')}.${comma[3]}`));
  const plain = DECIMAL_START.exec(text);
  return plain ? finite(Number(plain[0])) : null;
}

/** A whole number from the leading digits (with an optional sign), or null. */
export function readImportWhole(text: string): number | null {
  const digits = WHOLE_START.exec(text);
  return digits ? finite(parseInt(digits[0], 10)) : null;
}
