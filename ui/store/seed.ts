// Start-up seeding, run by the load step at every start and on each retry:
// 1. the device catalogue into an empty devices table (its bulk add may wait for the first screen);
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
   * Leave the catalogue's bulk add waiting until `startWaitingCatalogLoad()` (called once the first
   * screen is drawn): the database serves requests in order, so an add already running would hold
   * back the reads of the first screen. Every reader of the `devices` table awaits `catalogLoaded()`.
   */
  catalogInBackground?: boolean;
}

let catalogLoad: Promise<void> = Promise.resolve();
let catalogLoadPendingFor: OfflineDB | null = null;
let startCatalogAdd: (() => void) | null = null;

/** Resolves once the catalogue is in the `devices` table; rejects if that load failed. */
export function catalogLoaded(): Promise<void> {
  return catalogLoad;
}

/** Starts the catalogue load that seeding left waiting, if any. */
export function startWaitingCatalogLoad(): void {
  const start = startCatalogAdd;
  startCatalogAdd = null;
  start?.();
}

export async function seedLocalDatabase(
  db: OfflineDB = offlineDb,
  catalog: readonly Device[] = DEVICE_CATALOG,
  { catalogInBackground = false }: SeedOptions = {},
): Promise<void> {
  // A retry while a load waits or runs leaves that load alone: the table still counts 0 until it commits.
  if (catalogLoadPendingFor !== db && (await catalogNeeded(db, catalog))) {
    const add = () => db.devices.bulkAdd(catalog as Device[]).then(() => undefined);
    if (catalogInBackground) {
      catalogLoadPendingFor = db;
      catalogLoad = new Promise<void>((resolve, reject) => {
        startCatalogAdd = () => add().then(resolve, reject);
      }).finally(() => {
        catalogLoadPendingFor = null;
      });
      // A failed load leaves the table empty, so the next start loads it again.
      catalogLoad.catch((error: unknown) => console.error('[OfflineDB] Error al cargar el catálogo:', error));
    } else {
      await add();
    }
  }
  await storeSampleRecords(db);
  await ensureSettingsRow(db);
}

/** Whether the devices table is empty; logs the load it is about to get. */
async function catalogNeeded(db: OfflineDB, catalog: readonly Device[]): Promise<boolean> {
  if ((await db.devices.count()) !== 0) return false;
  console.log(`[OfflineDB] Pre-cargando catálogo de ${catalog.length} modelos en IndexedDB local...`);
  return true;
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
