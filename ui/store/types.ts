// Record types of the local database and the small shared value types of the interface.
// A field that a writer leaves out is absent from the record (optional here), never stored empty.
// Times are 24-character UTC ISO texts (see ids.ts); dates are YYYY-MM-DD.

export type { PrinterInfo, PrintTextArgs, PrintRawArgs, TestPrintArgs } from '../host/commands';

// ---- Value sets -----------------------------------------------------------

export type WorkOrderStatus =
  | 'RECEIVED'
  | 'DIAGNOSIS'
  | 'BUDGET_APPROVAL'
  | 'IN_REPAIR'
  | 'TESTING'
  | 'READY'
  | 'DELIVERED'
  | 'CANCELLED'
  | 'WARRANTY'
  | 'WARRANTY_REWORK';

export type ChecklistState = 'NOT_TESTED' | 'OK' | 'DAMAGED' | 'NOT_WORKING' | 'NOT_APPLICABLE';

export type SecurityType = 'NONE' | 'PIN' | 'PASSWORD' | 'PATTERN';

export type PartCategory =
  | 'SCREEN'
  | 'BATTERY'
  | 'CHARGING_PORT'
  | 'FLEX_CABLE'
  | 'CAMERA'
  | 'HOUSING'
  | 'SPEAKER_MIC'
  | 'IC_CHIP'
  | 'ACCESSORY'
  | 'TOOL'
  | 'OTHER';

/** Incomes: REPAIR_ADVANCE, REPAIR_PAYMENT, DIRECT_SALE. Outgoings: EXPENSE, WITHDRAWAL. */
export type CashMovementType = 'REPAIR_ADVANCE' | 'REPAIR_PAYMENT' | 'DIRECT_SALE' | 'EXPENSE' | 'WITHDRAWAL';

export type PaymentMethod = 'CASH' | 'CARD' | 'TRANSFER';

export type DeviceType = 'SMARTPHONE' | 'TABLET' | 'SMARTWATCH';

export type UserRole = 'ADMIN' | 'TECH';

export type SyncAction = 'CREATE' | 'UPDATE' | 'DELETE';

/** The synchronised tables. */
export type SyncEntity = 'work_orders' | 'customers' | 'inventory' | 'cash_movements' | 'cash_closings' | 'settings';

/** "58mm": 32 characters a line; "80mm": 48 characters a line (the default). */
export type TicketWidth = '58mm' | '80mm';

export type SettingsTab = 'WORKSHOP' | 'TECHNICIANS' | 'PRINTER' | 'BACKUP' | 'UPDATES';

// ---- Embedded records ------------------------------------------------------

/** The twenty inspection items of a work order, in order, then free notes. */
export interface DeviceChecklist {
  front_glass: ChecklistState;
  touch_panel: ChecklistState;
  lcd_display: ChecklistState;
  back_glass: ChecklistState;
  frame_bezel: ChecklistState;
  power_button: ChecklistState;
  volume_buttons: ChecklistState;
  charging_port: ChecklistState;
  battery_state: ChecklistState;
  face_id_biometrics: ChecklistState;
  front_camera: ChecklistState;
  rear_camera: ChecklistState;
  earpiece_speaker: ChecklistState;
  loudspeaker: ChecklistState;
  microphone: ChecklistState;
  wifi_bluetooth: ChecklistState;
  cellular_signal: ChecklistState;
  water_damage_indicator: ChecklistState;
  sim_tray: ChecklistState;
  screws_complete: ChecklistState;
  notes: string;
}

/** The checklist's item keys (every key but `notes`). */
export type ChecklistItemKey = Exclude<keyof DeviceChecklist, 'notes'>;

/** What came in with the device. */
export interface ReceivedAccessories {
  charger: boolean;
  cable: boolean;
  protective_case: boolean;
  sim_card: boolean;
  memory_card: boolean;
  box: boolean;
  other: string;
}

export interface UsedPart {
  part_id: string;
  name: string;
  /** A missing quantity counts as 1. */
  quantity?: number;
  cost_price: number;
  unit_price: number;
}

export interface IncomeBreakdown {
  repair_advances: number;
  repair_deliveries: number;
  direct_sales: number;
}

export interface ExpenseBreakdown {
  petty_cash_expenses: number;
  parts_purchases: number;
  withdrawals: number;
}

export interface DeviceSpecs {
  screen?: string;
  battery?: string;
  charging_port?: string;
  network?: string;
}

/** A customer embedded in a work order copy that came from the local service. */
export interface EmbeddedCustomer {
  name?: string;
  phone?: string;
  document_id?: string;
  address?: string;
}

// ---- Tables ------------------------------------------------------------------

/** One repair job; table `work_orders`, id "wo_" + ms. */
export interface WorkOrder {
  id: string;
  order_number: string;
  /** "" when no customer was chosen. */
  customer_id: string;
  /** Only in the sample order; names no Device. */
  device_id?: string;
  brand: string;
  model: string;
  exact_model: string;
  color: string;
  imei_or_serial: string;
  security_type: SecurityType;
  security_code?: string;
  /** Dots 1-9 in the order drawn; empty when none. */
  security_pattern?: number[];
  reported_issue: string;
  technical_diagnosis: string;
  internal_notes: string;
  /** Only in the sample order. */
  public_notes?: string;
  status: WorkOrderStatus;
  checklist: DeviceChecklist;
  accessories: ReceivedAccessories;
  used_parts: UsedPart[];
  labor_price: number;
  parts_total: number;
  discount: number;
  total_price: number;
  advance_payment: number;
  remaining_balance: number;
  assigned_technician: string;
  warranty_days: number;
  /** PNG data URL; "" when not signed. */
  customer_signature?: string;
  created_at: string;
  updated_at: string;
  ready_at?: string;
  delivered_at?: string;
  warranty_claimed_at?: string;
  warranty_claim_reason?: string;
  warranty_rework_notes?: string;
  synced: boolean;
  /** Never written by the interface; a copy from the local service may carry it. */
  customer?: EmbeddedCustomer;
}

/** A customer; table `customers`, id "cust_" + ms. */
export interface Customer {
  id: string;
  name: string;
  phone: string;
  document_id: string;
  /** Only in the sample customer. */
  email?: string;
  /** Only in the sample customer. */
  address?: string;
  created_at: string;
}

/** A spare part or accessory; table `inventory`, id "part_" + ms or "part_imp_" + ms + "_" + index. */
export interface InventoryItem {
  id: string;
  sku: string;
  barcode?: string;
  name: string;
  category: PartCategory;
  brand?: string;
  compatible_models: string[];
  cost_price: number;
  sale_price: number;
  wholesale_price?: number;
  stock: number;
  /** Low stock when stock <= min_stock. */
  min_stock: number;
  location?: string;
  synced: boolean;
  updated_at: string;
}

/** One model of the built-in catalogue; table `devices`. */
export interface Device {
  id: string;
  manufacturer: string;
  brand: string;
  family: string;
  commercial_name: string;
  exact_model: string;
  manufacturer_model_number: string;
  codename?: string;
  region: string;
  release_year: number;
  device_type: DeviceType;
  source: string;
  /** Catalogue revision date, YYYY-MM-DD. */
  updated_at: string;
  verified: boolean;
  specs: DeviceSpecs;
}

/** One movement of money; table `cash_movements`. */
export interface CashMovement {
  id: string;
  type: CashMovementType;
  amount: number;
  payment_method: PaymentMethod;
  description: string;
  reference_order_id?: string;
  reference_sale_id?: string;
  created_at: string;
  synced: boolean;
}

/** One day's cash reckoning; table `cash_closings`, id "close_" + closing_date + "_" + ms. */
export interface CashClosing {
  id: string;
  closing_date: string;
  technician_name: string;
  total_incomes: number;
  total_expenses: number;
  expected_cash: number;
  actual_cash: number;
  difference: number;
  income_breakdown: IncomeBreakdown;
  expense_breakdown: ExpenseBreakdown;
  notes: string;
  created_at: string;
  synced: boolean;
}

/** A technician account, an element of WorkshopSettings.technicians. */
export interface Technician {
  id: string;
  name: string;
  /** Stored (hashed) form. */
  pin: string;
  /** Absent counts as active. */
  active?: boolean;
  role?: 'TECH';
  created_at: string;
  updated_at?: string;
}

/** The single settings row "workshop_default"; table `settings`. */
export interface WorkshopSettings {
  id: string;
  name: string;
  slogan: string;
  tax_id: string;
  phone: string;
  email: string;
  address: string;
  currency_symbol: string;
  currency_code: string;
  tax_percentage: number;
  warranty_terms: string;
  receipt_disclaimer: string;
  logo_url: string;
  logo: string;
  theme: string;
  primary_color: string;
  /** "" = the system's default printer. */
  thermal_printer_name: string;
  ticket_width: TicketWidth;
  auto_cut: boolean;
  /** Stored form; "" or a placeholder PIN = none set. */
  admin_pin: string;
  tech_pin?: string;
  technicians: Technician[];
  pin_lock_enabled: boolean;
  is_initial_setup_completed: boolean;
  auto_update_check: boolean;
  ask_before_update: boolean;
  background_download: boolean;
  postponed_version?: string;
}

/** One local change waiting to go to the local service; table `sync_queue`. */
export interface SyncQueueEntry {
  /** Assigned by the database, ascending in insertion order. */
  id?: number;
  entity: SyncEntity;
  action: SyncAction;
  /** Kept locally, not sent. */
  record_id: string;
  data: Record<string, unknown>;
  client_timestamp: string;
}

// ---- Cash-movement queue payloads (sent instead of the movement record; no movement id) ----

/** Queued for a payment collected on delivery, or for the difference an edit makes to an order's advance. */
export interface RepairPaymentPayload {
  type: 'REPAIR_PAYMENT' | 'REPAIR_ADVANCE';
  amount: number;
  payment_method: 'CASH';
  reference_order_id: string;
}

/** One sold line of a counter sale as queued; unit_price is the item's sale_price. */
export interface DirectSaleLine {
  part_id: string;
  quantity: number;
  unit_price: number;
  name: string;
}

/** Queued for a counter sale (record_id: the sale id). */
export interface DirectSalePayload {
  items: DirectSaleLine[];
  total: number;
  payment_method: PaymentMethod;
  /** As typed; may be "". */
  customer_name: string;
}

/** Queued for a petty-cash expense. */
export interface ExpensePayload {
  amount: number;
  description: string;
  payment_method: 'CASH';
}

// ---- Interface values ----------------------------------------------------------

/** What the sync manager hands its listeners. */
export interface SyncStatus {
  isOnline: boolean;
  isSyncing: boolean;
  pendingCount: number;
  lastSyncTime: string | null;
}

/** Result of triggerSync: on failure a Spanish message. */
export interface SyncResult {
  success: boolean;
  message?: string;
  /** On success, how many records of the service's reply were left out as damaged; absent when none. */
  damagedRecords?: number;
}

/** A chosen inventory item with a count. */
export interface CartLine {
  part: InventoryItem;
  quantity: number;
}

/** A finished counter sale as its receipt prints it. */
export interface SaleReceipt {
  id: string;
  date: string;
  items: CartLine[];
  total: number;
  customerName: string;
  paymentMethod: PaymentMethod;
}

/** Optional last argument of the service and closing receipt print functions. */
export interface PrintOptions {
  ticketWidth?: TicketWidth | string;
  printerName?: string;
  autoCut?: boolean;
  openDrawer?: boolean;
}

/** What the interface's print functions return; never thrown. */
export interface PrintResult {
  success: boolean;
  message: string;
  /** True whenever the host was asked, also when the job failed. */
  silent: boolean;
}

/** The release description the updater hands the interface. */
export interface UpdateManifest {
  version: string;
  date: string;
  body: string;
}
