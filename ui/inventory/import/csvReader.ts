// Reading a CSV import file: its bytes as text, then its rows keyed by the header line.
import Papa from 'papaparse';
import type { ImportRow } from './importColumns';

const CHUNK_BYTES = 512 * 1024;

/**
 * The file's text: UTF-8 (a byte-order mark dropped); a file that is not valid UTF-8 is read as
 * Windows-1252, the encoding a Spanish-locale spreadsheet saves its CSV in; a UTF-16 byte-order
 * mark ("Unicode text") is honoured.
 */
export function decodeCsvBytes(bytes: Uint8Array): string {
  if (bytes[0] === 0xff && bytes[1] === 0xfe) return new TextDecoder('utf-16le').decode(bytes);
  if (bytes[0] === 0xfe && bytes[1] === 0xff) return new TextDecoder('utf-16be').decode(bytes);
  try {
    return new TextDecoder('utf-8', { fatal: true }).decode(bytes);
  } catch {
    return new TextDecoder('windows-1252').decode(bytes);
  }
}

/**
 * The rows of a CSV text: the first line names the columns; entirely empty lines are skipped;
 * the separator is detected (comma, semicolon, tab, "|", record or unit separator; comma when
 * none can be told); double quotes enclose fields; every value is text. Fields past the header's
 * count go under a name that matches no field; a repeated header name gets "_1", "_2"... added.
 * Problems inside the text do not stop the reading. `onProgress` hears the share of text read.
 */
export function parseCsvRows(text: string, onProgress?: (fraction: number) => void): ImportRow[] {
  const rows: ImportRow[] = [];
  Papa.parse<ImportRow>(text, {
    header: true,
    skipEmptyLines: true,
    dynamicTyping: false,
    delimitersToGuess: [',', ';', '\t', '|', Papa.RECORD_SEP, Papa.UNIT_SEP],
    chunkSize: CHUNK_BYTES,
    chunk: (results: Papa.ParseResult<ImportRow>) => {
      for (const row of results.data) rows.push(row);
      onProgress?.(text.length > 0 ? results.meta.cursor / text.length : 1);
    },
    // With a text (not a file) the parsing is synchronous: every chunk has arrived once parse returns.
    complete: () => {},
  });
  return rows;
}
