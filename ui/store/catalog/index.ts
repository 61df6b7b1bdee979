// Placeholder until the catalogue data lands.
import type { Device } from '../types';

export const DEVICE_CATALOG: Device[] = [];
