// The built-in catalogue of phone, tablet and watch models, in its fixed order.
// devices.json is generated from tools/catalog/models/ by `node tools/catalog/build.mjs`;
// edit the model lists there, never the JSON. Each row holds only the fields that differ
// between records (a null code name stands for a record without one, the "Global Cellular"
// variants); the page parses the text once at start-up, which is faster than a large literal.
import type { Device, DeviceSpecs, DeviceType } from '../types';
import catalogJson from './devices.json?raw';

type CatalogRow = [
  id: string,
  manufacturer: string,
  brand: string,
  family: string,
  commercial_name: string,
  exact_model: string,
  codename: string | null,
  region: string,
  release_year: number,
  device_type: DeviceType,
  specs: DeviceSpecs,
];

const SOURCE = 'Quintavelloro Verified Hardware Specs Database';
const REVISION = '2026-10-20';

function toDevice([id, manufacturer, brand, family, commercial_name, exact_model, codename, region, release_year, device_type, specs]: CatalogRow): Device {
  return {
    id,
    manufacturer,
    brand,
    family,
    commercial_name,
    exact_model,
    manufacturer_model_number: exact_model,
    ...(codename === null ? {} : { codename }),
    region,
    release_year,
    device_type,
    source: SOURCE,
    updated_at: REVISION,
    verified: true,
    specs,
  };
}

/** The catalogue, read-only by convention: nothing in the interface changes it. */
export const DEVICE_CATALOG: Device[] = (JSON.parse(catalogJson) as CatalogRow[]).map(toDevice);
