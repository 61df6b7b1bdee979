// Fixed starting values: the checklist and accessories templates every new order copies,
// the default settings row, and the clearly marked sample records stored on a fresh installation.
import { nowIso } from './ids';
import type {
  Customer,
  DeviceChecklist,
  InventoryItem,
  ReceivedAccessories,
  WorkOrder,
  WorkshopSettings,
} from './types';

/** Id of the single settings row. */
export const SETTINGS_ROW_ID = 'workshop_default';

/** When the interface started; the sample records carry it as their times. */
export const INTERFACE_STARTED_AT: string = nowIso();

export const DEFAULT_CHECKLIST: Readonly<DeviceChecklist> = Object.freeze({
  front_glass: 'NOT_TESTED',
  touch_panel: 'NOT_TESTED',
  lcd_display: 'NOT_TESTED',
  back_glass: 'NOT_TESTED',
  frame_bezel: 'NOT_TESTED',
  power_button: 'NOT_TESTED',
  volume_buttons: 'NOT_TESTED',
  charging_port: 'NOT_TESTED',
  battery_state: 'NOT_TESTED',
  face_id_biometrics: 'NOT_TESTED',
  front_camera: 'NOT_TESTED',
  rear_camera: 'NOT_TESTED',
  earpiece_speaker: 'NOT_TESTED',
  loudspeaker: 'NOT_TESTED',
  microphone: 'NOT_TESTED',
  wifi_bluetooth: 'NOT_TESTED',
  cellular_signal: 'NOT_TESTED',
  water_damage_indicator: 'NOT_TESTED',
  sim_tray: 'NOT_TESTED',
  screws_complete: 'NOT_TESTED',
  notes: '',
});

export const DEFAULT_ACCESSORIES: Readonly<ReceivedAccessories> = Object.freeze({
  charger: false,
  cable: false,
  protective_case: false,
  sim_card: false,
  memory_card: false,
  box: false,
  other: '',
});

export const DEFAULT_WORKSHOP_SETTINGS: Readonly<WorkshopSettings> = Object.freeze({
  id: SETTINGS_ROW_ID,
  name: 'QUINTAVELLORO Laboratorio Técnico',
  slogan: 'Especialistas en Microelectrónica y Reparación Móvil',
  tax_id: 'J-00000000-0',
  phone: '+1 (000) 000-0000',
  email: 'servicio@quintavelloro.example',
  address: 'Av. Principal de Tecnología, Centro Empresarial Local 14',
  currency_symbol: '$',
  currency_code: 'USD',
  tax_percentage: 0,
  warranty_terms:
    'Garantía técnica de 30 días en pantallas y baterías, 90 días en microelectrónica. La garantía cubre únicamente defectos de fabricación del componente instalado. No cubre caídas, impactos, humedad o sellos violados.',
  receipt_disclaimer:
    'Todo equipo debe ser retirado con el comprobante original. Pasados 60 días continuos sin retirar, la empresa no se hace responsable por daños o extravío según las cláusulas de depósito.',
  logo_url: '',
  logo: '',
  theme: 'dark',
  primary_color: '#0066FF',
  thermal_printer_name: '',
  ticket_width: '80mm',
  auto_cut: true,
  admin_pin: '',
  tech_pin: '',
  technicians: Object.freeze([]) as unknown as WorkshopSettings['technicians'],
  pin_lock_enabled: false,
  is_initial_setup_completed: false,
  auto_update_check: true,
  ask_before_update: true,
  background_download: false,
});

/** A fresh, mutable copy of the default settings row. */
export function defaultSettingsRow(): WorkshopSettings {
  return { ...DEFAULT_WORKSHOP_SETTINGS, technicians: [] };
}

export const SAMPLE_CUSTOMER: Readonly<Customer> = Object.freeze({
  id: 'sample_customer_demo',
  name: 'Cliente de ejemplo (DEMO / DATOS DE EJEMPLO)',
  phone: '0000-0001',
  email: 'cliente.demo@ejemplo.example',
  document_id: 'DEMO-001',
  address: 'Calle de demostración #123 (Registro de prueba)',
  created_at: INTERFACE_STARTED_AT,
});

export const SAMPLE_WORK_ORDER: Readonly<WorkOrder> = Object.freeze({
  id: 'sample_order_demo',
  order_number: 'OT-EJEMPLO-001',
  customer_id: 'sample_customer_demo',
  device_id: 'sample_device_demo',
  brand: 'Marca de ejemplo',
  model: 'Equipo de ejemplo',
  exact_model: 'Modelo Demo-01',
  color: 'Gris de prueba',
  imei_or_serial: '000000000000000',
  security_type: 'NONE',
  reported_issue: 'Falla de prueba: Pantalla no enciende tras impacto (DEMO / DATOS DE EJEMPLO)',
  technical_diagnosis: 'Diagnóstico de ejemplo: Revisión de flex y prueba de módulo (Registro de demostración).',
  internal_notes: 'NOTA: Este es un registro de demostración para familiarizarse con el flujo de trabajo.',
  public_notes: 'DEMO / DATOS DE EJEMPLO: No representa una reparación real.',
  status: 'RECEIVED',
  checklist: { ...DEFAULT_CHECKLIST },
  accessories: { ...DEFAULT_ACCESSORIES },
  used_parts: [],
  labor_price: 0,
  parts_total: 0,
  discount: 0,
  total_price: 0,
  advance_payment: 0,
  remaining_balance: 0,
  assigned_technician: '',
  created_at: INTERFACE_STARTED_AT,
  warranty_days: 0,
  synced: false,
  updated_at: INTERFACE_STARTED_AT,
});

export const SAMPLE_INVENTORY: readonly Readonly<InventoryItem>[] = Object.freeze([
  Object.freeze({
    id: 'sample_inv_item_01',
    sku: 'DEMO-PANT-01',
    barcode: 'DEMO000001',
    name: 'Pantalla de repuesto de ejemplo (DEMO / DATOS DE EJEMPLO)',
    category: 'SCREEN',
    brand: 'Marca de ejemplo',
    compatible_models: ['Equipo de ejemplo'],
    cost_price: 0,
    sale_price: 25,
    stock: 5,
    min_stock: 2,
    location: 'Estante Demo A-1',
    synced: false,
    updated_at: INTERFACE_STARTED_AT,
  }),
  Object.freeze({
    id: 'sample_inv_item_02',
    sku: 'DEMO-BAT-02',
    barcode: 'DEMO000002',
    name: 'Batería de repuesto de ejemplo (DEMO / DATOS DE EJEMPLO)',
    category: 'BATTERY',
    brand: 'Marca de ejemplo',
    compatible_models: ['Equipo de ejemplo'],
    cost_price: 0,
    sale_price: 15,
    stock: 10,
    min_stock: 3,
    location: 'Estante Demo B-2',
    synced: false,
    updated_at: INTERFACE_STARTED_AT,
  }),
]);
