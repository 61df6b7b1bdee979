// Types of the catalogue expansion script, for the test that runs it.
import type { Device } from '../../ui/store/types';

export const OUTPUT_FILE: string;
export function deviceId(brand: string, model: string): string;
export function buildCatalog(): Device[];
export function serializeCatalog(devices: readonly Device[]): string;
