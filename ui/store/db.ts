// The one local database of the interface: "QuintavelloroDB" in IndexedDB, through Dexie.
// Schema version 1 (native 10) has seven tables; version 2 (native 20) adds cash_closings.
// The database opens on first use; nothing closes it.
import Dexie, { type Table } from 'dexie';
import type {
  CashClosing,
  CashMovement,
  Customer,
  Device,
  InventoryItem,
  SyncQueueEntry,
  WorkOrder,
  WorkshopSettings,
} from './types';

export const DATABASE_NAME = 'QuintavelloroDB';

// Version 1 names cash_closings as null (no such table yet) only to hold its place: Dexie lists
// its tables in the order their names first appear, and the tables keep this declared order.
const SCHEMA_V1 = {
  work_orders: 'id, order_number, status, customer_id, brand, model, exact_model, created_at, updated_at, synced',
  customers: 'id, name, phone, document_id, created_at, updated_at, synced',
  inventory: 'id, sku, barcode, name, category, brand, stock, synced',
  devices: 'id, brand, family, commercial_name, exact_model, release_year',
  cash_movements: 'id, type, payment_method, created_at, synced',
  cash_closings: null,
  settings: 'id',
  sync_queue: '++id, entity, action, record_id, client_timestamp',
};

// Version 2 adds cash_closings and leaves the other seven as they are.
const SCHEMA_V2 = {
  cash_closings: 'id, closing_date, created_at, synced',
};

export class OfflineDB extends Dexie {
  declare work_orders: Table<WorkOrder, string>;
  declare customers: Table<Customer, string>;
  declare inventory: Table<InventoryItem, string>;
  declare devices: Table<Device, string>;
  declare cash_movements: Table<CashMovement, string>;
  declare cash_closings: Table<CashClosing, string>;
  declare settings: Table<WorkshopSettings, string>;
  declare sync_queue: Table<SyncQueueEntry, number>;

  constructor(name: string = DATABASE_NAME) {
    super(name);
    this.version(1).stores(SCHEMA_V1);
    this.version(2).stores(SCHEMA_V2);
  }
}

export const offlineDb = new OfflineDB();
