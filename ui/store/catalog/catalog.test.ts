import { readFileSync } from 'node:fs';
import { describe, expect, it } from 'vitest';
import { buildCatalog, OUTPUT_FILE, serializeCatalog } from '../../../tools/catalog/build.mjs';
import type { Device } from '../types';
import { DEVICE_CATALOG } from './index';

const catalog = DEVICE_CATALOG;
const FIELDS = [
  'id', 'manufacturer', 'brand', 'family', 'commercial_name', 'exact_model', 'manufacturer_model_number',
  'codename', 'region', 'release_year', 'device_type', 'source', 'updated_at', 'verified', 'specs',
];

// brand, manufacturer, [all records, base models, regional variants, late additions], families with their records
const BRANDS: [string, string, number[], Record<string, number>][] = [
  ['Apple', 'Apple Inc.', [421, 147, 274, 0], { iPhone: 252, iPad: 110, 'Apple Watch': 59 }],
  ['Samsung', 'Samsung Electronics', [915, 191, 721, 3], { 'Galaxy S': 216, 'Galaxy Note': 69, 'Galaxy Z Fold/Flip': 85, 'Galaxy A': 325, 'Galaxy M/F': 159, 'Galaxy Tab': 61 }],
  ['Xiaomi', 'Xiaomi Communications Co., Ltd.', [105, 37, 68, 0], { Xiaomi: 105 }],
  ['Redmi', 'Xiaomi Communications Co., Ltd.', [137, 52, 75, 10], { 'Redmi Note': 96, Redmi: 36, 'Redmi A Series': 5 }],
  ['POCO', 'Xiaomi Communications Co., Ltd.', [78, 28, 50, 0], { 'POCO F Series': 25, 'POCO X Series': 28, 'POCO M Series': 22, 'POCO C Series': 3 }],
  ['Motorola', 'Motorola Mobility LLC', [420, 89, 331, 0], { 'Moto G': 251, 'Moto Edge': 75, 'Moto E': 70, Razr: 24 }],
  ['Huawei', 'Huawei Technologies Co., Ltd.', [40, 40, 0, 0], { 'Huawei P Series': 13, 'Huawei Pura': 3, 'Huawei Mate Series': 7, 'Huawei Nova': 10, 'Huawei Y Series': 7 }],
  ['Honor', 'Honor Device Co., Ltd.', [23, 23, 0, 0], { 'Honor Number Series': 8, 'Honor Magic': 4, 'Honor X Series': 11 }],
  ['Google', 'Google LLC', [29, 29, 0, 0], { Pixel: 29 }],
  ['Tecno', 'Transsion Holdings', [33, 33, 0, 0], { 'Tecno Spark': 16, 'Tecno Camon': 10, 'Tecno Pova': 7 }],
  ['Infinix', 'Transsion Holdings', [28, 28, 0, 0], { 'Infinix Hot': 14, 'Infinix Note': 11, 'Infinix Smart': 3 }],
  ['OnePlus', 'OnePlus', [33, 33, 0, 0], { 'OnePlus Flagship': 20, 'OnePlus Open': 1, 'OnePlus Nord': 12 }],
  ['Realme', 'Realme', [30, 30, 0, 0], { 'Realme C Series': 11, 'Realme Number Series': 13, 'Realme GT': 6 }],
  ['OPPO', 'OPPO', [32, 32, 0, 0], { 'OPPO A Series': 14, 'OPPO Reno Series': 12, 'OPPO Find': 6 }],
  ['vivo', 'vivo', [20, 20, 0, 0], { 'vivo Y Series': 9, 'vivo V Series': 8, 'vivo X Series': 3 }],
  ['Nothing', 'Nothing', [4, 4, 0, 0], { 'Nothing Phone': 4 }],
  ['Sony', 'Sony', [17, 17, 0, 0], { 'Xperia 1': 6, 'Xperia 5': 5, 'Xperia 10': 6 }],
  ['ASUS', 'ASUS', [9, 9, 0, 0], { 'ROG Phone': 5, Zenfone: 4 }],
  ['Nokia', 'Nokia', [18, 18, 0, 0], { 'Nokia G Series': 8, 'Nokia C Series': 5, 'Nokia X Series': 3, 'Nokia XR Series': 2 }],
  ['ZTE', 'ZTE', [7, 7, 0, 0], { 'ZTE Blade': 7 }],
  ['Nubia', 'Nubia', [3, 3, 0, 0], { RedMagic: 3 }],
  ['TCL', 'TCL', [7, 7, 0, 0], { 'TCL 20 Series': 2, 'TCL 30 Series': 2, 'TCL 40 Series': 2, 'TCL 50 Series': 1 }],
  ['Alcatel', 'Alcatel', [4, 4, 0, 0], { 'Alcatel 1 Series': 3, 'Alcatel 3 Series': 1 }],
  ['Meizu', 'Meizu', [6, 6, 0, 0], { 'Meizu 18 Series': 2, 'Meizu 20 Series': 2, 'Meizu 21 Series': 2 }],
  ['Blackview', 'Blackview', [5, 5, 0, 0], { 'Blackview BV Series': 3, 'Blackview Oscal': 2 }],
  ['Ulefone', 'Ulefone', [4, 4, 0, 0], { 'Armor Series': 4 }],
  ['Doogee', 'Doogee', [4, 4, 0, 0], { 'Doogee V Series': 2, 'Doogee S Series': 2 }],
  ['CAT', 'CAT', [3, 3, 0, 0], { 'CAT Phones': 3 }],
  ['LG', 'LG', [17, 17, 0, 0], { 'LG G Series': 3, 'LG V Series': 4, 'LG Velvet / Wing': 2, 'LG K Series': 8 }],
];

const REGIONS: Record<string, number> = {
  Global: 933, 'Regional Dual SIM': 331, 'Global Dual-SIM': 159, 'Global Cellular': 143, India: 97, China: 96,
  LATAM: 91, 'India / SEA': 91, 'China Dual-SIM': 69, 'USA (Carrier Locked)': 68, 'USA (Factory Unlocked)': 68,
  Canada: 68, 'China / HK': 68, 'South Korea': 68, 'Japan / Canada': 54, 'Europe / LATAM': 48,
};

const YEARS: Record<number, number> = {
  2007: 4, 2008: 4, 2009: 4, 2010: 7, 2011: 13, 2012: 15, 2013: 19, 2014: 33, 2015: 36, 2016: 46,
  2017: 73, 2018: 98, 2019: 278, 2020: 371, 2021: 399, 2022: 413, 2023: 384, 2024: 245, 2025: 8, 2026: 2,
};

const CODENAMES_SET: Record<string, number> = { Samsung: 237, Redmi: 137, Xiaomi: 105, POCO: 78, OnePlus: 33, Google: 29, Nothing: 4 };

const LATE: [string, string][] = [
  ['dev_redmi_note14_5g', 'Redmi Note 14 5G'],
  ['dev_redmi_note14_pro', 'Redmi Note 14 Pro 5G'],
  ['dev_redmi_note14_pro_plus', 'Redmi Note 14 Pro+ 5G'],
  ['dev_redmi_note15_4g', 'Redmi Note 15 4G'],
  ['dev_redmi_note15_5g', 'Redmi Note 15 5G'],
  ['dev_redmi_note15_pro', 'Redmi Note 15 Pro 5G'],
  ['dev_redmi_note16_5g', 'Redmi Note 16 5G'],
  ['dev_redmi_note16_pro', 'Redmi Note 16 Pro 5G'],
  ['dev_redmi_note17_5g', 'Redmi Note 17 5G'],
  ['dev_redmi_note17_pro', 'Redmi Note 17 Pro 5G'],
  ['dev_samsung_s25', 'Galaxy S25'],
  ['dev_samsung_s25_plus', 'Galaxy S25+'],
  ['dev_samsung_s25_ultra', 'Galaxy S25 Ultra'],
];

// The variant labels of each kind of base model, in their fixed order, and the region each stands for.
const SAMSUNG_AMERICAS_INDIA = ['LATAM', 'India / SEA'];
const SAMSUNG_NORTH_AMERICA_ASIA = ['USA (Carrier Locked)', 'USA (Factory Unlocked)', 'Canada', 'China / HK', 'South Korea'];
function labelRule(base: Device): { labels: string[]; region: (label: string) => string } {
  const own = (label: string) => label;
  const cellular = () => 'Global Cellular';
  switch (base.brand) {
    case 'Apple':
      return base.device_type === 'SMARTPHONE'
        ? { labels: ['Europe / LATAM', 'Japan / Canada', 'China Dual-SIM'], region: own }
        : { labels: ['Wi-Fi + Cellular', 'Cellular Global'], region: cellular };
    case 'Samsung':
      return base.device_type === 'TABLET'
        ? { labels: ['LTE / 4G', '5G / Cellular'], region: cellular }
        : { labels: ['Global Dual-SIM', ...SAMSUNG_AMERICAS_INDIA, ...SAMSUNG_NORTH_AMERICA_ASIA], region: own };
    case 'Xiaomi':
    case 'Redmi':
    case 'POCO':
      return { labels: ['India', 'China'], region: own };
    case 'Motorola':
      return { labels: ['2', '3', '4', 'DS'], region: () => 'Regional Dual SIM' };
    default:
      return { labels: [], region: own };
  }
}

const tally = (key: (d: Device) => string | number | undefined, list: readonly Device[] = catalog) => {
  const counts: Record<string, number> = {};
  for (const d of list) {
    const k = key(d);
    if (k !== undefined) counts[k] = (counts[k] ?? 0) + 1;
  }
  return counts;
};

const bases = catalog.slice(0, 920);
const variants = catalog.slice(920, 920 + 1519);
const late = catalog.slice(920 + 1519);
const baseByName = new Map(bases.map((b) => [b.commercial_name, b]));

const ALL_LABELS = [
  'Europe / LATAM', 'Japan / Canada', 'China Dual-SIM', 'Wi-Fi + Cellular', 'Cellular Global', 'LTE / 4G', '5G / Cellular',
  'Global Dual-SIM', ...SAMSUNG_AMERICAS_INDIA, ...SAMSUNG_NORTH_AMERICA_ASIA, 'India', 'China', '2', '3', '4', 'DS',
];

/** A variant's base model and label, read back from its commercial name "<base> (<label>)". */
function splitVariant(v: Device): { base: Device; label: string } {
  for (const label of ALL_LABELS) {
    const base = v.commercial_name.endsWith(` (${label})`) && baseByName.get(v.commercial_name.slice(0, -label.length - 3));
    if (base) return { base, label };
  }
  throw new Error(`no base model for ${v.commercial_name}`);
}

describe('DEVICE_CATALOG', () => {
  it('is the shipped file, which the expansion script reproduces exactly', () => {
    const built = buildCatalog();
    expect(serializeCatalog(built)).toBe(readFileSync(OUTPUT_FILE, 'utf8'));
    expect(catalog).toStrictEqual(built);
  });

  it('holds 2,452 records with every field in order and the fixed values', () => {
    expect(catalog).toHaveLength(2452);
    for (const d of catalog) {
      expect(Object.keys(d)).toEqual('codename' in d ? FIELDS : FIELDS.filter((f) => f !== 'codename'));
      expect([d.source, d.updated_at, d.verified]).toEqual(['Quintavelloro Verified Hardware Specs Database', '2026-10-20', true]);
      expect(d.manufacturer_model_number).toBe(d.exact_model);
      expect(d.exact_model.length).toBeLessThanOrEqual(11);
      expect(Number.isInteger(d.release_year)).toBe(true);
    }
    for (const field of ['id', 'commercial_name', 'exact_model'] as const) {
      expect(new Set(catalog.map((d) => d[field])).size, field).toBe(2452);
    }
  });

  it('has the counts per brand, family, region, year and device type', () => {
    expect(tally((d) => d.brand)).toEqual(Object.fromEntries(BRANDS.map(([b, , [all]]) => [b, all])));
    expect(tally((d) => d.brand, bases)).toEqual(Object.fromEntries(BRANDS.map(([b, , [, base]]) => [b, base])));
    expect(tally((d) => d.brand, variants)).toEqual(Object.fromEntries(BRANDS.filter(([, , c]) => c[2]).map(([b, , c]) => [b, c[2]])));
    expect(tally((d) => d.brand, late)).toEqual({ Redmi: 10, Samsung: 3 });
    expect(tally((d) => d.family)).toEqual(Object.assign({}, ...BRANDS.map(([, , , families]) => families)));
    expect(tally((d) => d.region)).toEqual(REGIONS);
    expect(tally((d) => d.release_year)).toEqual(YEARS);
    expect(tally((d) => d.device_type)).toEqual({ SMARTPHONE: 2221, TABLET: 172, SMARTWATCH: 59 });
    expect(tally((d) => d.device_type, catalog.filter((d) => !['iPad', 'Galaxy Tab', 'Apple Watch'].includes(d.family))))
      .toEqual({ SMARTPHONE: 2221, TABLET: 1 });
    expect(catalog.find((d) => d.device_type === 'TABLET' && d.family === 'Pixel')?.brand).toBe('Google');
    expect(tally((d) => d.family, catalog.filter((d) => d.device_type === 'SMARTWATCH'))).toEqual({ 'Apple Watch': 59 });
  });

  it('names each brand\'s maker and keeps every family within one brand', () => {
    for (const [brand, manufacturer, , families] of BRANDS) {
      const ownRecords = catalog.filter((d) => d.brand === brand);
      const expected = brand === 'Samsung' ? { [manufacturer]: 912, 'Samsung Electronics Co., Ltd.': 3 } : { [manufacturer]: ownRecords.length };
      expect(tally((d) => d.manufacturer, ownRecords), brand).toEqual(expected);
      expect(Object.keys(tally((d) => d.family, ownRecords)).sort(), brand).toEqual(Object.keys(families).sort());
    }
    expect(new Set(catalog.map((d) => d.family)).size).toBe(79);
  });

  it('sets code names only for the named brands, empty elsewhere and absent in "Global Cellular"', () => {
    expect(tally((d) => (d.codename ? d.brand : undefined))).toEqual(CODENAMES_SET);
    expect(new Set(catalog.filter((d) => d.codename).map((d) => d.codename)).size).toBe(226);
    expect(catalog.filter((d) => d.codename === '')).toHaveLength(1686);
    const absent = catalog.filter((d) => !('codename' in d));
    expect(absent).toHaveLength(143);
    expect(absent.every((d) => d.region === 'Global Cellular')).toBe(true);
  });

  it('applies the id rule, and the short names of the 13 late additions', () => {
    const rule = (d: Device) => `dev_${d.brand}_${d.exact_model}`.toLowerCase().replace(/[^a-z0-9]/g, '_');
    expect(catalog.filter((d) => d.id !== rule(d))).toEqual(late);
    expect(late.map((d) => [d.id, d.commercial_name])).toEqual(LATE);
    expect(rule({ brand: 'Samsung', exact_model: 'SM-G900F/DS' } as Device)).toBe('dev_samsung_sm_g900f_ds');
  });

  it('holds specs only in the iPhone records and the late additions', () => {
    const iphones = catalog.filter((d) => d.family === 'iPhone');
    expect(iphones).toHaveLength(252);
    for (const d of iphones) {
      expect(Object.keys(d.specs)).toEqual(['screen', 'charging_port', 'network']);
      expect(d.specs.screen).toBe('Retina Display');
    }
    expect(Object.keys(tally((d) => d.specs.charging_port, iphones)).sort()).toEqual(['30-pin', 'Lightning', 'USB-C', 'USB-C 3.0']);
    const chips = Object.keys(tally((d) => d.specs.network, iphones));
    expect(chips).toHaveLength(18);
    expect(chips).toEqual(expect.arrayContaining(['Apple A4', 'Samsung S5L8900']));
    for (const d of late) {
      expect(Object.keys(d.specs)).toEqual(['screen', 'battery', 'charging_port']);
      expect(d.specs.screen).toMatch(/^\d+(\.\d+)?" .+ \d+Hz$/);
      expect(d.specs.battery).toMatch(/^\d+ mAh$/);
      expect(d.specs.charging_port).toMatch(/^USB Type-C \d+W$/);
    }
    const others = catalog.filter((d) => d.family !== 'iPhone' && !late.includes(d));
    expect(others).toHaveLength(2187);
    expect(others.every((d) => Object.keys(d.specs).length === 0)).toBe(true);
  });

  it('orders base models by brand, device type and family, older generations first', () => {
    expect(bases.every((d) => d.region === 'Global')).toBe(true);
    const brandOrder = BRANDS.map(([b]) => b);
    const runs = (key: (d: Device) => string, list: readonly Device[]) =>
      list.map(key).filter((k, i, all) => i === 0 || k !== all[i - 1]);
    expect(runs((d) => d.brand, bases)).toEqual(brandOrder);
    const familyRuns = runs((d) => `${d.brand}/${d.family}`, bases);
    expect(new Set(familyRuns).size).toBe(familyRuns.length);
    expect(runs((d) => d.device_type, bases.filter((d) => d.brand === 'Apple'))).toEqual(['SMARTPHONE', 'TABLET', 'SMARTWATCH']);
    expect(runs((d) => d.device_type, bases.filter((d) => d.brand === 'Samsung'))).toEqual(['SMARTPHONE', 'TABLET']);

    const ipads = bases.filter((d) => d.family === 'iPad');
    const line = (d: Device) => /^iPad (mini|Air|Pro)\b/.exec(d.commercial_name)?.[1] ?? 'plain';
    expect(runs(line, ipads)).toEqual(['plain', 'mini', 'Air', 'Pro']);
    for (const l of ['plain', 'mini', 'Air', 'Pro']) {
      const years = ipads.filter((d) => line(d) === l).map((d) => d.release_year);
      expect(years, l).toEqual([...years].sort((a, b) => a - b));
    }
    for (const family of ['iPhone', 'Apple Watch', 'Galaxy S', 'Galaxy Note', 'Galaxy Z Fold/Flip', 'Pixel', 'OnePlus Flagship', 'Moto G']) {
      const years = bases.filter((d) => d.family === family).map((d) => d.release_year);
      expect(years, family).toEqual([...years].sort((a, b) => a - b));
    }
  });

  it('lists each base model\'s variants together, in label order, repeating the base model\'s fields', () => {
    expect(variants.map((v) => v.brand).filter((b, i, all) => i === 0 || b !== all[i - 1]))
      .toEqual(['Apple', 'Samsung', 'Xiaomi', 'Redmi', 'POCO', 'Motorola']);
    let last = [-1, -1];
    for (const v of variants) {
      const { base, label } = splitVariant(v);
      const rule = labelRule(base);
      const position = [bases.indexOf(base), rule.labels.indexOf(label)];
      expect(position[1], v.commercial_name).toBeGreaterThanOrEqual(0);
      expect(position[0] > last[0] || (position[0] === last[0] && position[1] > last[1]), v.commercial_name).toBe(true);
      last = position;
      expect(v.region).toBe(rule.region(label));
      const { id, commercial_name, exact_model, manufacturer_model_number, region, codename, ...shared } = v;
      const { id: _i, commercial_name: _n, exact_model: _e, manufacturer_model_number: _m, region: _r, codename: baseCodename, ...baseShared } = base;
      expect(shared).toEqual(baseShared);
      expect(codename).toBe(region === 'Global Cellular' ? undefined : baseCodename);
      expect([id, exact_model, manufacturer_model_number].some((f) => f === undefined)).toBe(false);
    }
    // A Samsung phone is sold either in Latin America and India or in North America and East Asia.
    const labelsOf = new Map<Device, string[]>();
    for (const v of variants.filter((d) => d.brand === 'Samsung')) {
      const { base, label } = splitVariant(v);
      labelsOf.set(base, [...(labelsOf.get(base) ?? []), label]);
    }
    for (const [base, labels] of labelsOf) {
      const americasIndia = labels.some((l) => SAMSUNG_AMERICAS_INDIA.includes(l));
      const northAmericaAsia = labels.some((l) => SAMSUNG_NORTH_AMERICA_ASIA.includes(l));
      expect(americasIndia && northAmericaAsia, base.commercial_name).toBe(false);
    }
  });

  it('ends with ten "Redmi Note" models of 2024 to 2026, then three "Galaxy S" models of 2025', () => {
    expect(late.map((d) => [d.family, d.region])).toEqual([
      ...Array(10).fill(['Redmi Note', 'Global']),
      ...Array(3).fill(['Galaxy S', 'Global']),
    ]);
    expect(late.slice(0, 10).every((d) => d.release_year >= 2024 && d.release_year <= 2026)).toBe(true);
    expect(late.slice(10).every((d) => d.release_year === 2025)).toBe(true);
  });

  it.each([
    ['dev_apple_a1203', 'Apple Inc.', 'Apple', 'iPhone', 'iPhone 2G (Original)', 'A1203', '', 'Global', 2007, 'SMARTPHONE',
      { screen: 'Retina Display', charging_port: '30-pin', network: 'Samsung S5L8900' }],
    ['dev_samsung_sm_g900f', 'Samsung Electronics', 'Samsung', 'Galaxy S', 'Galaxy S5', 'SM-G900F', '', 'Global', 2014, 'SMARTPHONE', {}],
    ['dev_samsung_sm_g900f_ds', 'Samsung Electronics', 'Samsung', 'Galaxy S', 'Galaxy S5 (Global Dual-SIM)', 'SM-G900F/DS', '', 'Global Dual-SIM', 2014, 'SMARTPHONE', {}],
    ['dev_motorola_xt1032_2', 'Motorola Mobility LLC', 'Motorola', 'Moto G', 'Moto G (1st gen) (2)', 'XT1032-2', '', 'Regional Dual SIM', 2013, 'SMARTPHONE', {}],
    ['dev_apple_a1220', 'Apple Inc.', 'Apple', 'iPad', 'iPad (1st gen) (Wi-Fi + Cellular)', 'A1220', undefined, 'Global Cellular', 2010, 'TABLET', {}],
    ['dev_samsung_s25', 'Samsung Electronics Co., Ltd.', 'Samsung', 'Galaxy S', 'Galaxy S25', 'SM-S931B', 'diamond1', 'Global', 2025, 'SMARTPHONE', null],
  ] as const)('holds the record %s', (id, manufacturer, brand, family, name, model, codename, region, year, type, specs) => {
    const d = catalog.find((r) => r.id === id);
    expect(d).toMatchObject({ manufacturer, brand, family, commercial_name: name, exact_model: model, region, release_year: year, device_type: type });
    expect(d?.codename).toBe(codename);
    expect('codename' in (d ?? {})).toBe(codename !== undefined);
    if (specs) expect(d?.specs).toEqual(specs);
    else expect(Object.keys(d?.specs ?? {})).toEqual(['screen', 'battery', 'charging_port']);
  });
});
