// Start-up seeding, run by the load step at every start and on each retry:
// 1. the device catalogue into an empty devices table (its bulk add may end after the rest);
// 2. the sample records, once per profile, on a fresh installation;
// 3. the settings row, created or repaired from the settings mirror.
// A database failure ends it with that failure; the next call repeats each step still needed.
import { DEVICE_CATALOG } from './catalog/index';
import { offlineDb, type OfflineDB } from './db';
import { SAMPLE_CUSTOMER, SAMPLE_INVENTORY, SAMPLE_WORK_ORDER, SETTINGS_ROW_ID } from './defaults';
import {
  isSampleDataFlagSet,
  readSettingsMirror,
  repairSettingsRow,
  setSampleDataFlag,
  settingsRowFromMirror,
  writeMirrorFromRow,
} from './settingsMirror';
import type { Device } from './types';

export interface SeedOptions {
  /**
   * Let the catalogue's bulk add finish after seeding resolves (the first screen needs only the
   * settings row). Every reader of the `devices` table awaits `catalogLoaded()` first.
   */
  catalogInBackground?: boolean;
}

let catalogLoad: Promise<void> = Promise.resolve();

/** Resolves once the catalogue is in the `devices` table; rejects if that load failed. */
export function catalogLoaded(): Promise<void> {
  return catalogLoad;
}

export async function seedLocalDatabase(
  db: OfflineDB = offlineDb,
  catalog: readonly Device[] = DEVICE_CATALOG,
  { catalogInBackground = false }: SeedOptions = {},
): Promise<void> {
  const { adding } = await startCatalogLoad(db, catalog);
  if (catalogInBackground) {
    catalogLoad = adding;
    // A failed load leaves the table empty, so the next start loads it again.
    adding.catch((error: unknown) => console.error('[OfflineDB] Error al cargar el catálogo:', error));
  } else {
    await adding;
  }
  await storeSampleRecords(db);
  await ensureSettingsRow(db);
}

/** Counts the table and, when it is empty, logs and starts the bulk add, handing back its completion. */
async function startCatalogLoad(db: OfflineDB, catalog: readonly Device[]): Promise<{ adding: Promise<void> }> {
  if ((await db.devices.count()) !== 0) return { adding: Promise.resolve() };
  console.log(`[OfflineDB] Pre-cargando catálogo de ${catalog.length} modelos en IndexedDB local...`);
  return { adding: db.devices.bulkAdd(catalog as Device[]).then(() => undefined) };
}

async function storeSampleRecords(db: OfflineDB): Promise<void> {
  if (isSampleDataFlagSet()) return;
  const customers = await db.customers.count();
  const orders = await db.work_orders.count();
  const items = await db.inventory.count();
  if (customers === 0 && orders === 0 && items === 0) {
    console.log('[OfflineDB] Nueva instalación detectada: inicializando datos de ejemplo claramente identificados...');
    await db.customers.put(structuredClone(SAMPLE_CUSTOMER));
    await db.work_orders.put(structuredClone(SAMPLE_WORK_ORDER));
    await db.inventory.bulkPut(SAMPLE_INVENTORY.map((item) => structuredClone(item)));
  }
  setSampleDataFlag();
}

async function ensureSettingsRow(db: OfflineDB): Promise<void> {
  const rows = await db.settings.count();
  const mirror = readSettingsMirror();
  if (rows === 0) {
    await db.settings.put(settingsRowFromMirror(mirror));
    return;
  }
  const stored = await db.settings.get(SETTINGS_ROW_ID);
  if (!stored) return;
  const { row, changed } = repairSettingsRow(stored, mirror);
  writeMirrorFromRow(row);
  if (changed) await db.settings.put(row);
}
