// What changed in the local database's tables, as Dexie tells after every committed write (its
// "storagemutated" event, also fired for writes made by other windows of the same database). The
// one way screens keep what they read up to date instead of reading whole tables again.
import Dexie, { RangeSet, type IntervalTree, type ObservabilitySet } from 'dexie';
import { offlineDb } from './db';

/** The keys written or deleted in one table, or 'all' when the write named a range or the whole table. */
export type TableChange = ReadonlySet<string> | 'all';

/** Per changed table name, what changed in it. */
export type TableChanges = Map<string, TableChange>;

/** The point keys of a range set, or null when it holds any range wider than one key. */
function pointKeys(tree: IntervalTree): string[] | null {
  const keys: string[] = [];
  for (const node of RangeSet(tree)) {
    if (typeof node.from !== 'string' || node.from !== node.to) return null;
    keys.push(node.from);
  }
  return keys;
}

/** Reads Dexie's notice for the given database: record keys written ('' part) and deleted (':dels'). */
export function changesOf(parts: ObservabilitySet, databaseName: string): TableChanges {
  const prefix = `idb://${databaseName}/`;
  const changes: TableChanges = new Map();
  for (const [part, tree] of Object.entries(parts)) {
    if (!part.startsWith(prefix)) continue;
    const [table, index] = part.slice(prefix.length).split('/');
    if (index !== '' && index !== ':dels') continue;
    const before = changes.get(table);
    if (before === 'all') continue;
    const keys = pointKeys(tree);
    if (keys === null) {
      changes.set(table, 'all');
    } else if (keys.length > 0) {
      changes.set(table, new Set([...(before ?? []), ...keys]));
    }
  }
  return changes;
}

/** Calls `listener` after every committed write to any of `tables`; returns the stop. */
export function watchTables(tables: readonly string[], listener: (changes: TableChanges) => void, databaseName = offlineDb.name): () => void {
  const onMutated = (parts: ObservabilitySet) => {
    const changes = changesOf(parts, databaseName);
    for (const table of [...changes.keys()]) if (!tables.includes(table)) changes.delete(table);
    if (changes.size > 0) listener(changes);
  };
  Dexie.on('storagemutated', onMutated);
  return () => Dexie.on.storagemutated.unsubscribe(onMutated);
}

/** Merges a later notice into an earlier one. */
export function mergeChanges(into: TableChanges, more: TableChanges): TableChanges {
  for (const [table, change] of more) {
    const before = into.get(table);
    into.set(table, before === 'all' || change === 'all' ? 'all' : new Set([...(before ?? []), ...change]));
  }
  return into;
}
