// Reading a whole table, or walking it until enough records match, a slice of records at a time in
// ascending key order. A workshop after years of use has tens of thousands of orders: one read of
// them all would hold the page for the whole decoding, slices let it paint and take keys between.
import type { Table } from 'dexie';

export const READ_CHUNK = 2000;

type Keyed = { id: string };

async function nextChunk<T extends Keyed>(table: Table<T, string>, after: string | undefined, size: number): Promise<T[]> {
  return after === undefined
    ? table.orderBy(':id').limit(size).toArray()
    : table.where(':id').above(after).limit(size).toArray();
}

/** Every record of the table in ascending key order. */
export async function readAllInChunks<T extends Keyed>(table: Table<T, string>, size = READ_CHUNK): Promise<T[]> {
  const all: T[] = [];
  for (let after: string | undefined; ;) {
    const chunk = await nextChunk(table, after, size);
    for (const record of chunk) all.push(record);
    if (chunk.length < size) return all;
    after = chunk[chunk.length - 1].id;
  }
}

/**
 * The first `limit` records, in ascending key order, that pass `test`; null as soon as
 * `cancelled` says the walk is no longer wanted (it is asked between slices).
 */
export async function findInChunks<T extends Keyed>(
  table: Table<T, string>,
  test: (record: T) => boolean,
  limit: number,
  cancelled: () => boolean = () => false,
  size = READ_CHUNK,
): Promise<T[] | null> {
  const found: T[] = [];
  for (let after: string | undefined; ;) {
    if (cancelled()) return null;
    const chunk = await nextChunk(table, after, size);
    for (const record of chunk) {
      if (test(record)) found.push(record);
      if (found.length >= limit) return found;
    }
    if (chunk.length < size) return found;
    after = chunk[chunk.length - 1].id;
  }
}
