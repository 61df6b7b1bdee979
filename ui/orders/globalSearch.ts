// The global search: one text looked for, as a case-insensitive substring, in work orders,
// customers, spare parts and catalogue models, each group walked in key order up to its limit.
// Orders, customers and parts are looked through in the session's copies of their tables (read
// when the palette opens, if no screen has read them yet), each record's searched fields
// lower-cased once; the catalogue, which never changes, is walked in the database.
// A search started later supersedes every earlier one: an earlier walk stops at its next slice
// and none of its results is shown after a later search began.
import type { Table } from 'dexie';
import { offlineDb } from '../store/db';
import { findInChunks } from '../store/readInChunks';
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

const MIRRORED: Partial<Record<SearchGroup, TableMirror<{ id: string }>>> = {
  orders: mirrors.work_orders,
  customers: mirrors.customers,
  parts: mirrors.inventory,
};

/** Starts reading the searched tables, so the first search finds them in memory. */
export function warmSearch(): void {
  for (const mirror of Object.values(MIRRORED)) mirror.read().catch(() => undefined);
}

/** Each record's searched fields, lower-cased, kept while the record is. */
const lowered = new WeakMap<object, string[]>();

function loweredFields(record: object, fields: readonly string[]): string[] {
  let texts = lowered.get(record);
  if (!texts) {
    const values = record as Record<string, unknown>;
    texts = fields.map((field) => (typeof values[field] === 'string' ? (values[field] as string).toLowerCase() : ''));
    lowered.set(record, texts);
  }
  return texts;
}

const scanTable: GroupScanner = async (spec, needle, cancelled) => {
  const mirror = MIRRORED[spec.group];
  if (mirror) {
    await mirror.read();
    if (cancelled()) return null;
    const hits: object[] = [];
    for (const record of mirror.inKeyOrder()) {
      if (loweredFields(record, spec.fields).some((text) => text.includes(needle))) hits.push(record);
      if (hits.length >= spec.limit) break;
    }
    return hits;
  }
  // At a first start the catalogue may still be going into its table: read it once it is whole.
  await catalogLoaded().catch(() => undefined);
  return findInChunks(spec.table(), (record) => recordMatches(record, spec.fields, needle), spec.limit, cancelled);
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
