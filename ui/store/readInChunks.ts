// Reading a whole table, or walking it until enough records match, a slice of records at a time in
// ascending key order. A workshop after years of use has tens of thousands of orders: the page
// decodes every record read in one piece, so one read of them all would hold it for seconds;
// small slices let it paint and take keys between them.
import type { Table } from 'dexie';

/** Records per slice: each slice's decoding stays well under a frame budget's worth of 50 ms. */
export const READ_CHUNK = 250;

type Keyed = { id: string };

/**
 * Hands `visit` the table's records slice by slice in ascending key order, until the table ends
 * or `visit` answers false.
 */
export async function forEachChunk<T extends Keyed>(
  table: Table<T, string>,
  visit: (chunk: T[]) => boolean | void,
  size = READ_CHUNK,
): Promise<void> {
  for (let after: string | undefined; ;) {
    const chunk = after === undefined
      ? await table.orderBy(':id').limit(size).toArray()
      : await table.where(':id').above(after).limit(size).toArray();
    if (visit(chunk) === false || chunk.length < size) return;
    after = chunk[chunk.length - 1].id;
  }
}

/** Every record of the table in ascending key order. */
export async function readAllInChunks<T extends Keyed>(table: Table<T, string>, size = READ_CHUNK): Promise<T[]> {
  const all: T[] = [];
  await forEachChunk(table, (chunk) => { for (const record of chunk) all.push(record); }, size);
  return all;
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
  if (cancelled()) return null;
  let calledOff = false;
  await forEachChunk(table, (chunk) => {
    for (const record of chunk) {
      if (test(record)) found.push(record);
      if (found.length >= limit) return false;
    }
    calledOff = cancelled();
    return !calledOff;
  }, size);
  return calledOff ? null : found;
}
