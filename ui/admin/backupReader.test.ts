// The backup reader gives the same pieces whatever the file's layout and however its reads cut
// the text (through strings, escapes, multi-byte letters and rows), and never an end for a file cut short.
import { describe, expect, it } from 'vitest';
import { MSG_NOT_JSON } from './backupChecks';
import { BackupReader, NEED_MORE, type BackupPiece } from './backupReader';

const SAMPLE = {
  formatName: 'dexie',
  formatVersion: 1,
  data: {
    databaseName: 'QuintavelloroDB',
    databaseVersion: 2,
    tables: [{ name: 'a', schema: 'id', rowCount: 3 }, { name: 'b', schema: 'id', rowCount: 0 }],
    data: [
      { tableName: 'a', inbound: true, rows: [{ id: 'x1', t: 'ñ — "q" \\ }]', u: '\u{1F527}' }, { id: 2, n: [1, { a: null }, -0.5e3] }, { id: 'x3' }] },
      { tableName: 'b', inbound: true, rows: [] },
    ],
    extra: { k: [true, false] },
  },
  after: 'fin',
};

/** Every piece the reader gives for `text` read `chunk` bytes at a time. */
async function pieces(text: string, chunk: number, size = 2): Promise<BackupPiece[]> {
  const reader = new BackupReader(new Blob([text]), chunk);
  const seen: BackupPiece[] = [];
  for (;;) {
    try {
      const piece = reader.step(size);
      // The head is the reader's own object, read on after it is given: keep it as it was then.
      if (piece) seen.push(structuredClone(piece));
      if (piece?.kind === 'end') return seen;
    } catch (error) {
      if (error !== NEED_MORE) throw error;
      await reader.readMore();
    }
  }
}

const compact = JSON.stringify(SAMPLE);
const LAYOUTS: [string, string][] = [
  ['compact', compact],
  ['indented', JSON.stringify(SAMPLE, null, 2)],
  ['CRLF and tabs', `\uFEFF${JSON.stringify(SAMPLE, null, '\t').replace(/\n/g, '\r\n')}\r\n`],
];

describe('reading a backup in pieces', () => {
  it.each(LAYOUTS)('%s: the same head and rows at every read size', async (_, text) => {
    const expectedRows = SAMPLE.data.data[0].rows;
    const { data: _entries, extra: _after, ...dataHead } = SAMPLE.data;
    for (const chunk of [1, 2, 3, 5, 13, 1 << 20]) {
      const read = await pieces(text, chunk);
      expect(read[0]).toEqual({ kind: 'head', head: { formatName: 'dexie', formatVersion: 1, data: dataHead }, entriesFollow: true });
      const rows = read.filter((p) => p.kind === 'rows');
      expect(rows.flatMap((p) => p.rows)).toEqual(expectedRows);
      expect(rows.every((p) => p.entry.tableName === 'a' && p.rows.length <= 2)).toBe(true);
      expect(read.at(-1)).toEqual({ kind: 'end' });
    }
  });

  it('a file cut short anywhere never reaches its end', async () => {
    for (let cut = 0; cut < compact.length - 1; cut++) {
      await expect(pieces(compact.slice(0, cut), 7), `cut at ${cut}`).rejects.toThrow(MSG_NOT_JSON);
    }
  });
});
