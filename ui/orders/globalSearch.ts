// The global search: one text looked for, as a case-insensitive substring, in work orders,
// customers, spare parts and catalogue models, each group walked in key order up to its limit.
// Each group is looked through in the session's copy of its table (read when the palette opens,
// if no screen has read it yet), each record's searched fields lower-cased once per change.
// A search started later supersedes every earlier one: an earlier walk stops at its next slice
// and none of its results is shown after a later search began.
import type { Table } from 'dexie';
import { offlineDb } from '../store/db';
import { catalogLoaded } from '../store/seed';
import { mirrors, type TableMirror } from '../store/tableMirror';
import type { Customer, Device, InventoryItem, WorkOrder } from '../store/types';

export interface SearchResults {
  orders: WorkOrder[];
  customers: Customer[];
  parts: InventoryItem[];
  devices: Device[];
}

export type SearchGroup = keyof SearchResults;

export const EMPTY_RESULTS: SearchResults = { orders: [], customers: [], parts: [], devices: [] };

interface GroupSpec {
  group: SearchGroup;
  fields: readonly string[];
  limit: number;
  table: () => Table<{ id: string }, string>;
}

/** The groups in the order they are walked and shown. */
export const SEARCH_GROUPS: readonly GroupSpec[] = [
  { group: 'orders', fields: ['order_number', 'brand', 'model', 'exact_model', 'imei_or_serial'], limit: 5, table: () => offlineDb.work_orders },
  { group: 'customers', fields: ['name', 'phone', 'document_id'], limit: 5, table: () => offlineDb.customers },
  { group: 'parts', fields: ['name', 'sku', 'barcode'], limit: 5, table: () => offlineDb.inventory },
  { group: 'devices', fields: ['commercial_name', 'exact_model', 'codename'], limit: 6, table: () => offlineDb.devices },
];

/** Whether any of the record's text fields holds the (lower-cased) needle; fields it lacks are skipped. */
export function recordMatches(record: object, fields: readonly string[], needle: string): boolean {
  const values = record as Record<string, unknown>;
  return fields.some((field) => {
    const value = values[field];
    return typeof value === 'string' && value.toLowerCase().includes(needle);
  });
}

/** Walks one group's table; null when the walk was called off. */
export type GroupScanner = (spec: GroupSpec, needle: string, cancelled: () => boolean) => Promise<object[] | null>;

const MIRRORED: Record<SearchGroup, TableMirror<{ id: string }>> = {
  orders: mirrors.work_orders,
  customers: mirrors.customers,
  parts: mirrors.inventory,
  devices: mirrors.devices,
};


/** Joins a record's searched fields; no typed text holds it, so no match spans two fields. */
const FIELD_BREAK = '\u0000';

/** A group's records in key order with their searched fields lower-cased and joined. */
interface SearchIndex {
  records: object[];
  texts: string[];
}

/** Each group's index, or the one being built, with the version of the copy it is built from. */
const indexes = new Map<SearchGroup, { copy: ReadonlyMap<string, object>; version: number; index: Promise<SearchIndex> }>();

/** Records lower-cased per slice while an index is built, so the page can paint between slices. */
const INDEX_SLICE = 5000;

async function buildIndex(spec: GroupSpec, records: object[]): Promise<SearchIndex> {
  const texts: string[] = [];
  for (let at = 0; at < records.length; at += INDEX_SLICE) {
    if (at > 0) await new Promise((resolve) => setTimeout(resolve, 0));
    for (const record of records.slice(at, at + INDEX_SLICE)) {
      const values = record as Record<string, unknown>;
      texts.push(spec.fields.map((field) => (typeof values[field] === 'string' ? (values[field] as string) : '')).join(FIELD_BREAK).toLowerCase());
    }
  }
  return { records, texts };
}

async function indexOf(spec: GroupSpec): Promise<SearchIndex> {
  // At a first start the catalogue may still be going into its table: read it once it is whole.
  if (spec.group === 'devices') await catalogLoaded().catch(() => undefined);
  const mirror = MIRRORED[spec.group];
  const copy = await mirror.read();
  const known = indexes.get(spec.group);
  if (known && known.copy === copy && known.version === mirror.version) return known.index;
  const index = buildIndex(spec, mirror.inKeyOrder());
  indexes.set(spec.group, { copy: mirror.current!, version: mirror.version, index });
  return index;
}

/** Starts reading and indexing the searched tables, so the first search finds them in memory. */
export function warmSearch(): void {
  for (const spec of SEARCH_GROUPS) indexOf(spec).catch(() => undefined);
}

const holds = (text: string, needle: string) =>
  needle.includes(FIELD_BREAK) ? text.split(FIELD_BREAK).some((field) => field.includes(needle)) : text.includes(needle);

const scanTable: GroupScanner = async (spec, needle, cancelled) => {
  const { records, texts } = await indexOf(spec);
  if (cancelled()) return null;
  const hits: object[] = [];
  for (let i = 0; i < texts.length && hits.length < spec.limit; i += 1) {
    if (holds(texts[i], needle)) hits.push(records[i]);
  }
  return hits;
};

export class GlobalSearchRunner {
  private latest = 0;

  constructor(private readonly scan: GroupScanner = scanTable) {}

  /** Calls off every search still running. */
  cancel(): void {
    this.latest += 1;
  }

  /** Searches the text and hands each group's hits to `show` as soon as its walk ends, unless a later search began. */
  async run(query: string, show: (group: SearchGroup, hits: object[]) => void): Promise<void> {
    const mine = ++this.latest;
    const superseded = () => mine !== this.latest;
    const needle = query.trim().toLowerCase();
    for (const spec of SEARCH_GROUPS) {
      const hits = needle === '' ? [] : await this.scan(spec, needle, superseded);
      if (hits === null || superseded()) return;
      show(spec.group, hits);
    }
  }
}
