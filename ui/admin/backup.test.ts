// Backup and restore: the round trip record for record (special values included), the checks of
// a restore in their order, and a corpus of damaged and hostile files that must leave every
// table exactly as it was.
import { createHash } from 'node:crypto';
import { readFileSync } from 'node:fs';
import { inspect } from 'node:util';
import { afterAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { OfflineDB } from '../store/db';
import { DEFAULT_ACCESSORIES, DEFAULT_CHECKLIST, defaultSettingsRow } from '../store/defaults';
import { MSG_SYNC_RUNNING, SyncManager } from '../store/sync';
import type { WorkOrder } from '../store/types';
import {
  backupFileName, exportBackup, MSG_NOT_JSON, MSG_ROWS_NOT_WRITTEN, readRecordCounts, restoreBackup, type RestoreProgress,
} from './backup';
import { READ_CHUNK_BYTES } from './backupReader';

const db = new OfflineDB('QuintavelloroDB');
afterAll(() => db.close());

function order(id: string, extra: Partial<WorkOrder> = {}): WorkOrder {
  return {
    id, order_number: `OT-2026-${id.slice(-4)}`, customer_id: 'cust_1', brand: 'Samsung', model: 'Galaxy A54', exact_model: 'SM-A546E',
    color: 'Negro', imei_or_serial: '356789012345678', security_type: 'NONE', reported_issue: 'No carga — pantalla ñ',
    technical_diagnosis: '', internal_notes: '', status: 'RECEIVED', checklist: { ...DEFAULT_CHECKLIST }, accessories: { ...DEFAULT_ACCESSORIES },
    used_parts: [], labor_price: 40, parts_total: 0, discount: 0, total_price: 40, advance_payment: 10, remaining_balance: 30,
    assigned_technician: '', warranty_days: 30, created_at: '2026-03-05T09:07:02.000Z', updated_at: '2026-03-05T09:07:02.000Z',
    synced: false, ...extra,
  };
}

/** A small workshop with a record in every table, and the values JSON cannot carry. */
async function fillWorkshop(orders = 3): Promise<void> {
  const listWithExtra = Object.assign([2, 5, 8], { drawnBy: 'cliente' });
  await db.customers.bulkPut([
    { id: 'cust_1', name: 'José Pérez', phone: '0414', document_id: 'V-1', created_at: '2026-03-01T10:00:00.000Z' },
    { id: 'cust_2', name: 'Ana', phone: '0412', document_id: '', created_at: '2026-03-02T10:00:00.000Z' },
  ]);
  await db.work_orders.bulkPut(Array.from({ length: orders }, (_, i) => order(`wo_${1000 + i}`)));
  await db.work_orders.put(order('wo_special', {
    ready_at: undefined, delivered_at: undefined, labor_price: NaN, parts_total: Infinity, discount: -Infinity,
    security_pattern: listWithExtra as number[],
  }));
  await db.inventory.put({ id: 'part_1', sku: 'S1', name: 'Pantalla', category: 'SCREEN', compatible_models: ['A54'], cost_price: 10,
    sale_price: 25, stock: 3, min_stock: 1, synced: false, updated_at: '2026-03-01T10:00:00.000Z' });
  await db.devices.put({ id: 'dev_x', manufacturer: 'X', brand: 'X', family: 'X', commercial_name: 'X 1', exact_model: 'X1',
    manufacturer_model_number: 'X1', region: 'GL', release_year: 2024, device_type: 'SMARTPHONE', source: 'c', updated_at: '2026-01-01',
    verified: true, specs: {} });
  await db.cash_movements.put({ id: 'mov_1', type: 'REPAIR_ADVANCE', amount: 10, payment_method: 'CASH', description: 'Adelanto',
    reference_order_id: 'wo_1000', created_at: '2026-03-05T09:07:02.000Z', synced: false });
  await db.cash_closings.put({ id: 'close_2026-03-05_1', closing_date: '2026-03-05', technician_name: 'Ana', total_incomes: 10,
    total_expenses: 0, expected_cash: 10, actual_cash: 10, difference: 0, income_breakdown: { repair_advances: 10, repair_deliveries: 0,
      direct_sales: 0 }, expense_breakdown: { petty_cash_expenses: 0, parts_purchases: 0, withdrawals: 0 }, notes: '',
    created_at: '2026-03-05T20:00:00.000Z', synced: false });
  await db.settings.put({ ...defaultSettingsRow(), name: 'Taller Ñandú', admin_pin: 'pbkdf2:v1:600000:s:ab',
    technicians: [{ id: 'tech_1', name: 'Ana', pin: 'pbkdf2:v1:600000:s:cd', active: false, role: 'TECH', created_at: '2026-01-01T00:00:00.000Z' }],
    logo: 'data:image/png;base64,iVBORw0KGgo=', logo_url: 'data:image/png;base64,iVBORw0KGgo=' });
  await db.sync_queue.bulkAdd([
    { entity: 'customers', action: 'CREATE', record_id: 'cust_2', data: { id: 'cust_2' }, client_timestamp: '2026-03-02T10:00:00.000Z' },
    { entity: 'settings', action: 'UPDATE', record_id: 'workshop_default', data: { id: 'workshop_default' }, client_timestamp: '2026-03-03T10:00:00.000Z' },
  ]);
}

/** Every table's rows as they are stored, special values and extra list keys included. */
async function contents(): Promise<string> {
  const tables = await Promise.all(db.tables.map(async (table) => [table.name, await table.toArray()] as const));
  return inspect(tables, { depth: Infinity, sorted: true, maxArrayLength: Infinity, maxStringLength: Infinity });
}
const digest = async () => createHash('sha256').update(await contents()).digest('hex');

const blob = (text: string | Uint8Array) => new Blob([text as BlobPart]);

/** A file that records the size of each read of it (whole or of a slice). */
function recordingFile(text: string): { file: Blob; reads: number[] } {
  const reads: number[] = [];
  class RecordingBlob extends Blob {
    override text() { reads.push(this.size); return super.text(); }
    override arrayBuffer() { reads.push(this.size); return super.arrayBuffer(); }
    override bytes() { reads.push(this.size); return super.bytes(); }
    override stream() { reads.push(this.size); return super.stream(); }
    override slice(start?: number, end?: number) { return new RecordingBlob([super.slice(start, end)]); }
  }
  return { file: new RecordingBlob([text]), reads };
}

beforeEach(async () => {
  await Promise.all(db.tables.map((table) => table.clear()));
});

describe('export and restore', () => {
  it('names the file after the UTC date', () => {
    expect(backupFileName(new Date('2026-12-31T23:59:59.000Z'))).toBe('quintavelloro_backup_2026-12-31.json');
  });

  it('gives back the same database, record for record, special values included', async () => {
    await fillWorkshop();
    const before = await contents();
    const file = await exportBackup(db);
    expect(file.type).toBe('text/json');
    const text = await file.text();
    expect(text).toMatch(/^\{\n {2}"formatName": "dexie",\n {2}"formatVersion": 1,/);
    for (const type of ['"undef"', '"nan"', '"infinity"', '"negativeInfinity"', '"arrayNonindexKeys"']) expect(text).toContain(type);

    await db.work_orders.put(order('wo_after_export'));
    await db.sync_queue.clear();
    await restoreBackup(blob(text), undefined, db);
    expect(await contents()).toBe(before);
    const special = await db.work_orders.get('wo_special');
    expect(special && 'ready_at' in special && special.ready_at === undefined).toBe(true);
    expect((special?.security_pattern as unknown as { drawnBy: string }).drawnBy).toBe('cliente');
    expect(await readRecordCounts(db)).toEqual({ orders: 4, customers: 2, inventory: 1, movements: 1, closings: 1 });
  });

  it('reads a large file in steps, shows progress through it and never leaves it half done', async () => {
    await fillWorkshop(5000);
    const exported = await digest();
    const text = await (await exportBackup(db)).text();
    await db.work_orders.clear();
    await db.customers.put({ id: 'cust_new', name: 'Nuevo', phone: '', document_id: '', created_at: '' });
    const before = await digest();

    // The same file with a table the database lacks after all its rows: refused, nothing kept.
    const broken = JSON.parse(text);
    broken.data.tables.push({ name: 'usuarios', schema: 'id', rowCount: 1 });
    broken.data.data.push({ tableName: 'usuarios', inbound: true, rows: [{ id: 'u1' }] });
    await expect(restoreBackup(blob(JSON.stringify(broken)), undefined, db)).rejects.toThrow('Table usuarios does not exist');
    expect(await digest()).toBe(before);

    const seen: RestoreProgress[] = [];
    const { file, reads } = recordingFile(text);
    await restoreBackup(file, (progress) => seen.push(progress), db);
    expect(await digest()).toBe(exported);
    expect(file.size).toBeGreaterThan(READ_CHUNK_BYTES);
    expect(Math.max(...reads)).toBeLessThanOrEqual(READ_CHUNK_BYTES);
    const done = seen.map((p) => p.completedRows);
    expect(done).toEqual([...done].sort((a, b) => a - b));
    expect(new Set(done).size).toBeGreaterThan(3);
    expect(seen.at(-1)).toEqual({ completedRows: seen[0].totalRows, totalRows: seen[0].totalRows });
  }, 180_000);
});

describe('a restore and the exchange with the local service', () => {
  /** A sync manager whose service answers only when the test says so. */
  function lateService() {
    const posted: string[] = [];
    const answers: ((reply: Response) => void)[] = [];
    const manager = new SyncManager({
      db,
      intervalMs: null,
      initialOnline: true,
      fetchImpl: (_url, init) => {
        posted.push(String(init?.body));
        return new Promise<Response>((resolve) => answers.push(resolve));
      },
    });
    const answer = (reply: object) => answers.shift()?.(new Response(JSON.stringify(reply)));
    return { manager, posted, answer };
  }

  it('waits for the exchange already waiting for its reply: nothing of that reply lands in the restored database', async () => {
    await fillWorkshop();
    const restoredContents = await contents();
    const text = await (await exportBackup(db)).text();
    await db.sync_queue.add({ entity: 'inventory', action: 'DELETE', record_id: 'part_1', data: { id: 'part_1' },
      client_timestamp: '2026-03-06T10:00:00.000Z' });
    const { manager, posted, answer } = lateService();

    const exchange = manager.triggerSync();
    await vi.waitFor(() => expect(posted).toHaveLength(1));
    const restore = restoreBackup(blob(text), undefined, db, manager);
    await Promise.race([restore, new Promise((resolve) => setTimeout(resolve, 500))]);
    answer({ server_updates: { work_orders: [order('wo_srv')], inventory: [{ id: 'part_srv', name: 'Del servicio' }] }, server_timestamp: 'T-1' });

    expect(await exchange).toEqual({ success: true });
    await restore;
    expect(await contents()).toBe(restoredContents);
    expect(posted).toHaveLength(1);
    manager.dispose();
  });

  it('starts no exchange while a restore runs, and the next one after it sends the restored queue', async () => {
    await fillWorkshop();
    const text = await (await exportBackup(db)).text();
    const { manager, posted, answer } = lateService();

    const during = await manager.holdExchanges(async () => {
      const refused = await manager.triggerSync();
      await restoreBackup(blob(text), undefined, db, manager);
      return refused;
    });
    expect(during).toEqual({ success: false, message: MSG_SYNC_RUNNING });
    expect(posted).toHaveLength(0);

    const next = manager.triggerSync();
    await vi.waitFor(() => expect(posted).toHaveLength(1));
    expect(JSON.parse(posted[0]).mutations.map((m: { entity: string }) => m.entity)).toEqual(['customers', 'settings']);
    answer({});
    expect(await next).toEqual({ success: true });
    manager.dispose();
  });
});

/** The sample export with one change made to its parsed form. */
async function variant(change: (file: any) => void): Promise<Blob> {
  const file = JSON.parse(await (await exportBackup(db)).text());
  change(file);
  return blob(JSON.stringify(file));
}

describe('the checks of a restore, in order', () => {
  it.each<[string, (file: any) => void, string]>([
    ['another format tag', (f) => { f.formatName = 'quintavelloro'; f.formatVersion = 9; }, 'Given file is not a dexie export'],
    ['a later format version', (f) => { f.formatVersion = 2; delete f.data; }, 'Format version 2 not supported'],
    ['no data', (f) => { delete f.data; }, 'No data in export file'],
    ['no database name', (f) => { delete f.data.databaseName; delete f.data.databaseVersion; }, 'Missing databaseName in export file'],
    ['no database version', (f) => { delete f.data.databaseVersion; delete f.data.tables; }, 'Missing databaseVersion in export file'],
    ['no table list', (f) => { delete f.data.tables; f.data.databaseName = 'Otra'; }, 'Missing tables in export file'],
    ['another database', (f) => { f.data.databaseName = 'OtraDB'; f.data.databaseVersion = 1; },
      'Name differs. Current database name is QuintavelloroDB but export is OtraDB'],
    ['schema version 1', (f) => { f.data.databaseVersion = 1; },
      'Database version differs. Current database is in version 2 but export is 1'],
    ['a table the database lacks', (f) => {
      f.data.tables.push({ name: 'usuarios', schema: 'id', rowCount: 1 });
      f.data.data.push({ tableName: 'usuarios', inbound: true, rows: [{ id: 'u1' }] });
    }, 'Table usuarios does not exist'],
    ['another primary key', (f) => { f.data.tables.find((t: any) => t.name === 'sync_queue').schema = 'uuid,entity'; },
      'Primary key differs for table sync_queue. '],
    ['an unknown special type', (f) => { f.data.data[1].rows[0].$types = { name: 'bogus' }; }, MSG_ROWS_NOT_WRITTEN],
    ['a special type on a field the row lacks', (f) => { f.data.data[1].rows[0].$types = { 'a~1b.c': 'undef' }; },
      'El respaldo está dañado: los registros de la tabla customers no son válidos.'],
  ])('%s', async (_, change, message) => {
    await fillWorkshop();
    const file = await variant(change);
    await db.customers.put({ id: 'cust_after', name: 'Después', phone: '', document_id: '', created_at: '' });
    const before = await digest();
    await expect(restoreBackup(file, undefined, db)).rejects.toThrow(message);
    expect(await digest()).toBe(before);
  });

  it('restores a file that leaves out a table by emptying that table', async () => {
    await fillWorkshop();
    const file = await variant((f) => { f.data.data = f.data.data.filter((t: any) => t.tableName !== 'inventory'); });
    await restoreBackup(file, undefined, db);
    expect(await db.inventory.count()).toBe(0);
    expect(await db.customers.count()).toBe(2);
  });
});

// ---- The corpus of damaged and hostile files ------------------------------------------------

/** A small deterministic generator, so the corpus is the same on every run. */
function generator(seed: number) {
  let state = seed;
  return () => {
    state = (Math.imul(state, 1103515245) + 12345) >>> 0;
    return state / 2 ** 32;
  };
}

const KNOWN_MESSAGES = [
  /^Given file is not a dexie export$/, /^Format version .* not supported$/, /^No data in export file$/,
  /^Missing (databaseName|databaseVersion|tables) in export file$/, /^Name differs\. /, /^Database version differs\. /,
  /^Table .* does not exist$/s, /^Primary key differs for table /, /^El (archivo|respaldo) /,
];

interface CorpusCase {
  what: string;
  file: () => Blob | Promise<Blob>;
}

function buildCorpus(text: string): CorpusCase[] {
  const bytes = Buffer.from(text);
  const random = generator(20261218);
  const cases: CorpusCase[] = [];
  const edit = (what: string, change: (file: any) => void) => cases.push({
    what,
    file: () => {
      const file = JSON.parse(text);
      change(file);
      return blob(JSON.stringify(file));
    },
  });

  // Cut short at every kind of place: through keys, strings, numbers, rows, $types and multi-byte letters.
  const step = Math.max(1, Math.floor(bytes.length / 700));
  for (let at = 0; at < bytes.length - 1; at += step) cases.push({ what: `cut at byte ${at}`, file: () => blob(bytes.subarray(0, at)) });
  for (const marker of ['"$types"', 'ñ', '"rows": [', '"databaseVersion"', '"data": [', 'Infinity', '—']) {
    const at = bytes.indexOf(Buffer.from(marker));
    for (const offset of [0, 1, 2, 5]) cases.push({ what: `cut ${offset} into ${marker}`, file: () => blob(bytes.subarray(0, at + offset)) });
  }

  for (const tag of ['Dexie', 'DEXIE', '', null, 1, 'dexie ', 'quintavelloro', [], {}]) edit(`format tag ${JSON.stringify(tag)}`, (f) => { f.formatName = tag; });
  edit('no format tag', (f) => { delete f.formatName; });
  for (const version of [2, 99, '2', 1e9]) edit(`format version ${version}`, (f) => { f.formatVersion = version; });
  for (const version of [1, 3, 20, 0, '2', -2, 2.5, null, [2]]) edit(`database version ${JSON.stringify(version)}`, (f) => { f.data.databaseVersion = version; });
  for (const name of ['quintavellorodb', 'OtraDB', '', null, 42, ['QuintavelloroDB']]) edit(`database name ${JSON.stringify(name)}`, (f) => { f.data.databaseName = name; });
  for (const key of ['data', 'tables', 'databaseName', 'databaseVersion']) {
    edit(`no ${key}`, (f) => { if (key === 'data') delete f.data; else delete f.data[key]; });
  }
  for (const top of ['null', '42', '"dexie"', '[]', 'true', '{}', '']) cases.push({ what: `the JSON ${top}`, file: () => blob(top) });

  // Tables the database lacks, placed first, in the middle and last (after rows were written).
  for (const name of ['usuarios', 'work_orders ', 'WORK_ORDERS', '__proto__', 'hasOwnProperty', 'toString', '']) {
    for (const place of ['first', 'middle', 'last']) {
      edit(`table ${JSON.stringify(name)} ${place}`, (f) => {
        const entry = { tableName: name, inbound: true, rows: [{ id: 'x1', a: 1 }] };
        f.data.tables.push({ name, schema: 'id', rowCount: 1 });
        if (place === 'first') f.data.data.unshift(entry);
        else if (place === 'middle') f.data.data.splice(3, 0, entry);
        else f.data.data.push(entry);
      });
    }
  }
  for (const table of ['work_orders', 'customers', 'settings', 'sync_queue']) {
    for (const schema of ['++id', 'id', 'uuid', '&id', '[id+name]', ''].filter((key) => key !== (table === 'sync_queue' ? '++id' : 'id'))) {
      edit(`key ${JSON.stringify(schema)} for ${table}`, (f) => { f.data.tables.find((t: any) => t.name === table).schema = schema; });
    }
  }

  // Rows of the wrong kind, in every table that has rows.
  const wrongRows: unknown[] = [1, 'x', null, true, [], [1, 2], {}, { id: {} }, { id: '' }, { id: null }, { id: true }, { id: [1] },
    { id: 1.5e400 }, { name: 'sin id' }];
  const tablesWithRows = (JSON.parse(text).data.data as any[]).map((entry, i) => [entry, i] as const).filter(([entry]) => entry.rows.length > 0);
  for (const [entry, index] of tablesWithRows) {
    for (const row of wrongRows) edit(`row ${JSON.stringify(row)} in ${entry.tableName}`, (f) => { f.data.data[index].rows.push(row); });
    for (const rows of [{}, 'rows', null, 7]) edit(`rows ${JSON.stringify(rows)} in ${entry.tableName}`, (f) => { f.data.data[index].rows = rows; });
    edit(`no rows in ${entry.tableName}`, (f) => { delete f.data.data[index].rows; });
    edit(`outbound ${entry.tableName}`, (f) => { f.data.data[index].inbound = false; });
    edit(`unknown special type in ${entry.tableName}`, (f) => { f.data.data[index].rows[0].$types = { id: 'nope' }; });
    edit(`$types not a map in ${entry.tableName}`, (f) => { f.data.data[index].rows[0].$types = 'undef'; });
    edit(`$types on a missing field in ${entry.tableName}`, (f) => { f.data.data[index].rows[0].$types = { 'no.existe': 'undef' }; });
    edit(`$types naming no type in ${entry.tableName}`, (f) => { f.data.data[index].rows[0].$types = { id: 7 }; });
  }
  for (const bad of [{}, 'data', null, [null], [1], [{ rows: [] }], [{ tableName: 5, rows: [] }]]) {
    edit(`table entries ${JSON.stringify(bad)}`, (f) => { f.data.data = bad; });
  }
  for (const bad of [{}, 'tables', [null], [{ name: 'customers' }], [{ schema: 'id' }]]) {
    edit(`table list ${JSON.stringify(bad)}`, (f) => { f.data.tables = bad; });
  }

  // Keys that reach an object's prototype, at several depths of every table's first row.
  const hostile: [string, (row: any) => void][] = [
    ['__proto__ key', (row) => { Object.defineProperty(row, '__proto__', { value: { polluted: 'yes' }, enumerable: true }); }],
    ['nested __proto__', (row) => { row.checklist = JSON.parse('{"__proto__": {"polluted": "yes"}}'); }],
    ['constructor key', (row) => { row.constructor = { prototype: { polluted: 'yes' } }; }],
    ['prototype key', (row) => { row.specs = { prototype: { polluted: 'yes' } }; }],
    ['__proto__ path in $types', (row) => { row.$types = { '__proto__.polluted': 'undef' }; }],
    ['constructor path in $types', (row) => { row.$types = { 'constructor.prototype.polluted': 'nan' }; }],
  ];
  for (const [entry, index] of tablesWithRows) {
    for (const [what, change] of hostile) edit(`${what} in ${entry.tableName}`, (f) => change(f.data.data[index].rows[0]));
  }
  for (const [what, change] of hostile.slice(0, 4)) {
    edit(`${what} on the file`, (f) => change(f));
    edit(`${what} on a table entry`, (f) => change(f.data.data[0]));
  }

  // Huge rows in files that are refused for another reason, and a deep structure.
  const huge = 'ñ'.repeat(4 * 1024 * 1024);
  edit('huge row without a key', (f) => { f.data.data[1].rows.push({ name: huge }); });
  edit('huge row in a file of another version', (f) => { f.data.databaseVersion = 1; f.data.data[1].rows.push({ id: 'h', name: huge }); });
  cases.push({ what: 'huge row cut short', file: () => blob(`${text.slice(0, text.indexOf('"rows": [') + 9)}{"id":"h","name":"${huge}`) });
  cases.push({ what: 'a structure 100,000 levels deep', file: () => blob(`${text.slice(0, text.indexOf('"rows": [') + 9)}{"id":"d","x":${'['.repeat(100000)}${']'.repeat(100000)}}]}]}}`) });

  // Random bytes, a valid head followed by junk, and 200 MB of junk.
  for (let i = 0; i < 20; i++) {
    const junk = Buffer.from(Array.from({ length: 64 + Math.floor(random() * 4096) }, () => Math.floor(random() * 256)));
    cases.push({ what: `random bytes ${i}`, file: () => blob(junk) });
    cases.push({ what: `valid head then random bytes ${i}`, file: () => blob(Buffer.concat([bytes.subarray(0, text.indexOf('"data": [')), junk])) });
  }
  cases.push({
    what: '200 MB of junk after a valid head',
    file: () => new Blob([bytes.subarray(0, text.indexOf('"data": [')), new Uint8Array(200 * 1024 * 1024).fill(0x7a)]),
  });
  return cases;
}

describe('damaged and hostile backups', () => {
  it('every one is refused with a clear message and leaves every table as it was', async () => {
    await fillWorkshop();
    const text = await (await exportBackup(db)).text();
    await db.customers.put({ id: 'cust_after', name: 'Después', phone: '', document_id: '', created_at: '' });
    const before = await digest();
    const corpus = buildCorpus(text);
    expect(corpus.length).toBeGreaterThanOrEqual(1000);

    const accepted: string[] = [];
    const unclear: string[] = [];
    for (const item of corpus) {
      try {
        await restoreBackup(await item.file(), undefined, db);
        accepted.push(item.what);
      } catch (error) {
        const message = error instanceof Error ? error.message : '';
        if (!KNOWN_MESSAGES.some((known) => known.test(message))) unclear.push(`${item.what}: ${message}`);
      }
    }
    expect(accepted).toEqual([]);
    expect(unclear).toEqual([]);
    expect(await digest()).toBe(before);
    expect(({} as Record<string, unknown>).polluted).toBeUndefined();
    console.info(`restore corpus: ${corpus.length} damaged or hostile files, all refused, database unchanged`);
  }, 300_000);

  it('a file that is not JSON at all', async () => {
    await expect(restoreBackup(blob('hola'), undefined, db)).rejects.toThrow(MSG_NOT_JSON);
  });

  it.each(['facility-export.json', 'app-export.json'])('restores %s, written in Chromium, with its special values', async (name) => {
    const text = readFileSync(new URL(`../../tests/fixtures/backup/${name}`, import.meta.url), 'utf8');
    await restoreBackup(blob(text), undefined, db);
    const file = JSON.parse(text);
    for (const table of file.data.tables) expect([table.name, await db.table(table.name).count()]).toEqual([table.name, table.rowCount]);
    const special = await db.work_orders.get('wo_1767225600000');
    expect(special && 'ready_at' in special && special.ready_at === undefined).toBe(true);
    expect([special?.labor_price, special?.parts_total, special?.discount]).toEqual([NaN, Infinity, -Infinity]);
    expect(special?.security_pattern).toEqual(Object.assign([1, 5, 9], { drawnBy: 'cliente' }));
    expect((await db.customers.get('cust_1767225600000') as unknown as { visited_on: Date }).visited_on).toEqual(new Date('2026-01-01T00:00:00.000Z'));
    expect((await db.settings.get('workshop_default'))?.name).toBe('Taller Fixture Ñandú');
  });
});
