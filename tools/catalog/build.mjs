// Expands the compact model lists in tools/catalog/models/*.txt into the shipped catalogue
// ui/store/catalog/devices.json. Run: node tools/catalog/build.mjs
//
// models/NN-brand.txt lines:
//   brand NAME | MANUFACTURER
//   family NAME | DEVICE_TYPE | KIT
//   YEAR | MODEL NUMBER | COMMERCIAL NAME | CODE NAME | VARIANTS | EXTRA
// KIT names the variant rule of the family (see KITS). VARIANTS lists one model number per
// label of the kit ("*" = derived from the base number, "-" = not sold there); for the
// "samsung-phone" kit it is "L" (Latin America and India) or "U" (North America and East Asia),
// empty for none. EXTRA is the chip and connector of an iPhone, or "TABLET" for a tablet in a
// phone family. models/late.txt holds the late additions, one whole record a line.
import { readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

const HERE = fileURLToPath(new URL('.', import.meta.url));
const MODELS_DIR = `${HERE}models/`;
export const OUTPUT_FILE = fileURLToPath(new URL('../../ui/store/catalog/devices.json', import.meta.url));

const SOURCE = 'Quintavelloro Verified Hardware Specs Database';
const REVISION = '2026-10-20';

/** Samsung's model number without its market letters: "SM-G900F" -> "SM-G900". */
const samsungStem = (model) => model.replace(/(?<=\d)[A-Z]+$/, '');
const xiaomiMarket = (letter) => (model) => (/G$/.test(model) ? model.slice(0, -1) : model) + letter;

// Each kit: its labels in the fixed order, the region each label stands for, how a "*" number
// is derived, and whether its variants carry the code name.
const KITS = {
  'apple-phone': {
    labels: [
      { label: 'Europe / LATAM', derive: (m) => `${m}/E` },
      { label: 'Japan / Canada', derive: (m) => `${m}/J` },
      { label: 'China Dual-SIM', derive: (m) => `${m}/C` },
    ],
  },
  'apple-tablet': {
    region: 'Global Cellular',
    noCodename: true,
    labels: [
      { label: 'Wi-Fi + Cellular', derive: (m) => `${m}/W` },
      { label: 'Cellular Global', derive: (m) => `${m}/G` },
    ],
  },
  'samsung-tablet': {
    region: 'Global Cellular',
    noCodename: true,
    labels: [
      { label: 'LTE / 4G', derive: (m) => `${m}/L` },
      { label: '5G / Cellular', derive: (m) => `${m}/5` },
    ],
  },
  xiaomi: {
    labels: [
      { label: 'India', derive: xiaomiMarket('I') },
      { label: 'China', derive: xiaomiMarket('C') },
    ],
  },
  motorola: {
    region: 'Regional Dual SIM',
    labels: ['2', '3', '4', 'DS'].map((label) => ({ label, derive: (m) => `${m}-${label}` })),
  },
};

const SAMSUNG_DUAL_SIM = { label: 'Global Dual-SIM', derive: (m) => `${m}/DS` };
const SAMSUNG_GROUPS = {
  L: [SAMSUNG_DUAL_SIM, { label: 'LATAM', suffix: 'M' }, { label: 'India / SEA', suffix: 'E' }],
  U: [
    SAMSUNG_DUAL_SIM,
    { label: 'USA (Carrier Locked)', suffix: 'U' },
    { label: 'USA (Factory Unlocked)', suffix: 'U1' },
    { label: 'Canada', suffix: 'W' },
    { label: 'China / HK', suffix: '0' },
    { label: 'South Korea', suffix: 'N' },
  ],
};

/** "dev_" + brand + "_" + model number, lower case, every other character replaced by "_". */
export function deviceId(brand, model) {
  return `dev_${`${brand}_${model}`.toLowerCase().replace(/[^a-z0-9]/g, '_')}`;
}

function phoneSpecs(extra) {
  const [chip, port] = extra.split(',').map((s) => s.trim());
  return { screen: 'Retina Display', charging_port: port, network: chip };
}

function record(base, fields) {
  const r = {
    id: deviceId(base.brand, fields.exact_model),
    manufacturer: base.manufacturer,
    brand: base.brand,
    family: base.family,
    commercial_name: fields.commercial_name,
    exact_model: fields.exact_model,
    manufacturer_model_number: fields.exact_model,
  };
  if (fields.codename !== undefined) r.codename = fields.codename;
  r.region = fields.region;
  r.release_year = base.release_year;
  r.device_type = base.device_type;
  r.source = SOURCE;
  r.updated_at = REVISION;
  r.verified = true;
  r.specs = base.specs;
  return r;
}

function variantsOf(base) {
  const kit = KITS[base.kit];
  if (base.kit === 'samsung-phone') {
    if (!base.variants) return [];
    const group = SAMSUNG_GROUPS[base.variants];
    if (!group) throw new Error(`${base.exact_model}: unknown Samsung group "${base.variants}"`);
    return group.map((v) => ({
      label: v.label,
      region: v.label,
      model: v.derive ? v.derive(base.exact_model) : samsungStem(base.exact_model) + v.suffix,
      codename: base.codename,
    }));
  }
  if (!kit) {
    if (base.variants) throw new Error(`${base.exact_model}: variants in a family without a variant rule`);
    return [];
  }
  const slots = base.variants ? base.variants.split(/\s+/) : kit.labels.map(() => '*');
  if (slots.length !== kit.labels.length) throw new Error(`${base.exact_model}: expected ${kit.labels.length} variant slots`);
  return kit.labels.flatMap((l, i) => {
    if (slots[i] === '-') return [];
    return [{
      label: l.label,
      region: kit.region ?? l.label,
      model: slots[i] === '*' ? l.derive(base.exact_model) : slots[i],
      codename: kit.noCodename ? undefined : base.codename,
    }];
  });
}

function parseModels(text, file) {
  const bases = [];
  let brand = null;
  let family = null;
  text.split('\n').forEach((line, index) => {
    const where = `${file}:${index + 1}`;
    if (!line.trim() || line.startsWith('#')) return;
    const [head, ...rest] = line.split('|').map((s) => s.trim());
    if (head.startsWith('brand ')) {
      brand = { brand: head.slice(6), manufacturer: rest[0] };
    } else if (head.startsWith('family ')) {
      family = { family: head.slice(7), device_type: rest[0], kit: rest[1] ?? '' };
    } else {
      if (!brand || !family) throw new Error(`${where}: model before its brand and family`);
      const [model, name, codename = '', variants = '', extra = ''] = rest;
      const year = Number(head);
      if (!Number.isInteger(year) || !model || !name) throw new Error(`${where}: bad model line`);
      bases.push({
        ...brand,
        family: family.family,
        kit: family.kit,
        device_type: extra === 'TABLET' ? 'TABLET' : family.device_type,
        release_year: year,
        commercial_name: name,
        exact_model: model,
        codename,
        variants,
        specs: family.kit === 'apple-phone' ? phoneSpecs(extra) : {},
      });
    }
  });
  return bases;
}

function parseLate(text) {
  return text.split('\n').filter((l) => l.trim() && !l.startsWith('#')).map((line) => {
    const [id, manufacturer, brand, family, name, model, codename, year, screen, battery, port] =
      line.split('|').map((s) => s.trim());
    return {
      id, manufacturer, brand, family,
      commercial_name: name,
      exact_model: model,
      manufacturer_model_number: model,
      codename,
      region: 'Global',
      release_year: Number(year),
      device_type: 'SMARTPHONE',
      source: SOURCE,
      updated_at: REVISION,
      verified: true,
      specs: { screen, battery, charging_port: port },
    };
  });
}

/** The whole catalogue: base models, then each brand's regional variants, then the late additions. */
export function buildCatalog() {
  const files = readdirSync(MODELS_DIR).filter((f) => /^\d\d-.*\.txt$/.test(f)).sort();
  const bases = files.flatMap((f) => parseModels(readFileSync(MODELS_DIR + f, 'utf8'), f));
  const baseRecords = bases.map((b) => record(b, { ...b, region: 'Global' }));
  const variantRecords = bases.flatMap((b) =>
    variantsOf(b).map((v) => record(b, {
      commercial_name: `${b.commercial_name} (${v.label})`,
      exact_model: v.model,
      codename: v.codename,
      region: v.region,
    })),
  );
  const late = parseLate(readFileSync(`${MODELS_DIR}late.txt`, 'utf8'));
  const devices = [...baseRecords, ...variantRecords, ...late];
  checkUnique(devices);
  return devices;
}

/** Ids, names and model numbers must each name one record; model numbers fit 11 characters. */
function checkUnique(devices) {
  for (const field of ['id', 'commercial_name', 'exact_model']) {
    const seen = new Set();
    for (const d of devices) {
      if (seen.has(d[field])) throw new Error(`${field} "${d[field]}" appears twice`);
      seen.add(d[field]);
    }
  }
  const long = devices.find((d) => d.exact_model.length > 11);
  if (long) throw new Error(`model number "${long.exact_model}" is longer than 11 characters`);
}

// Shipped rows hold only the fields that differ between records; ui/store/catalog/index.ts
// rebuilds each Device in field order. A null code name stands for an absent key.
export function serializeCatalog(devices) {
  const rows = devices.map((d) => [
    d.id, d.manufacturer, d.brand, d.family, d.commercial_name, d.exact_model,
    d.codename ?? null, d.region, d.release_year, d.device_type, d.specs,
  ]);
  return `[\n${rows.map((r) => JSON.stringify(r)).join(',\n')}\n]\n`;
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const devices = buildCatalog();
  writeFileSync(OUTPUT_FILE, serializeCatalog(devices));
  console.log(`${devices.length} devices written to ${OUTPUT_FILE}`);
}
