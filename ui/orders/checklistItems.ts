// The twenty inspection items of the intake checklist and how a click moves their state.
import type { ChecklistItemKey, ChecklistState, DeviceChecklist } from '../store/types';

export interface ChecklistItem {
  key: ChecklistItemKey;
  label: string;
  group: string;
}

export const CHECKLIST_ITEMS: readonly ChecklistItem[] = [
  { key: 'front_glass', label: 'Cristal Delantero', group: 'Pantalla y Chasis' },
  { key: 'touch_panel', label: 'Táctil / Touch', group: 'Pantalla y Chasis' },
  { key: 'lcd_display', label: 'Display LCD / OLED', group: 'Pantalla y Chasis' },
  { key: 'back_glass', label: 'Tapa Trasera', group: 'Pantalla y Chasis' },
  { key: 'frame_bezel', label: 'Chasis / Marco', group: 'Pantalla y Chasis' },
  { key: 'power_button', label: 'Botón Power', group: 'Alimentación' },
  { key: 'volume_buttons', label: 'Botones Volumen', group: 'Alimentación' },
  { key: 'charging_port', label: 'Puerto de Carga', group: 'Alimentación' },
  { key: 'battery_state', label: 'Salud Batería', group: 'Alimentación' },
  { key: 'face_id_biometrics', label: 'Face ID / Huella', group: 'Cámaras y Sensores' },
  { key: 'front_camera', label: 'Cámara Frontal', group: 'Cámaras y Sensores' },
  { key: 'rear_camera', label: 'Cámara Trasera', group: 'Cámaras y Sensores' },
  { key: 'earpiece_speaker', label: 'Auricular Llamadas', group: 'Audio y Red' },
  { key: 'loudspeaker', label: 'Altavoz / Parlante', group: 'Audio y Red' },
  { key: 'microphone', label: 'Micrófono Principal', group: 'Audio y Red' },
  { key: 'wifi_bluetooth', label: 'Wi-Fi / Bluetooth', group: 'Audio y Red' },
  { key: 'cellular_signal', label: 'Señal Celular / Red', group: 'Audio y Red' },
  { key: 'water_damage_indicator', label: 'Humedad (LDI)', group: 'Inspección Física' },
  { key: 'sim_tray', label: 'Bandeja SIM', group: 'Inspección Física' },
  { key: 'screws_complete', label: 'Tornillería', group: 'Inspección Física' },
];

const STATE_CYCLE: readonly ChecklistState[] = ['NOT_TESTED', 'OK', 'DAMAGED', 'NOT_WORKING', 'NOT_APPLICABLE'];

/** The state after one click; a missing or unknown state counts as NOT_TESTED. */
export function nextChecklistState(state: ChecklistState | undefined): ChecklistState {
  const index = STATE_CYCLE.indexOf(state ?? 'NOT_TESTED');
  return STATE_CYCLE[(Math.max(index, 0) + 1) % STATE_CYCLE.length];
}

export function cycleItem(checklist: DeviceChecklist, key: ChecklistItemKey): DeviceChecklist {
  return { ...checklist, [key]: nextChecklistState(checklist[key]) };
}

export function markAllOk(checklist: DeviceChecklist): DeviceChecklist {
  const next = { ...checklist };
  for (const item of CHECKLIST_ITEMS) next[item.key] = 'OK';
  return next;
}

/** Number of entries whose value is OK. */
export function countOk(checklist: DeviceChecklist): number {
  return Object.values(checklist).filter((value) => value === 'OK').length;
}
