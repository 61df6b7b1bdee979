// Choosing catalogue models by brand chip, device type and free search.
import { describe, expect, it } from 'vitest';
import { DEVICE_CATALOG } from '../store/catalog/index';
import { CATALOG_BRAND_CHIPS, filterCatalog, type CatalogChoice } from './catalogFilter';

const choose = (changes: Partial<CatalogChoice>) => filterCatalog(DEVICE_CATALOG, { search: '', brand: 'TODAS', type: 'ALL', ...changes });

describe('catalogue browser choice', () => {
  it('with no choice shows the first 100 models in catalogue order', () => {
    expect(choose({})).toEqual(DEVICE_CATALOG.slice(0, 100));
  });

  it.each(['Xiaomi', 'Redmi', 'POCO', 'xiaomi'])('the chip %s keeps only its own brand', (brand) => {
    const shown = choose({ brand });
    expect(shown.length).toBeGreaterThan(0);
    expect(new Set(shown.map((d) => d.brand.toLowerCase()))).toEqual(new Set([brand.toLowerCase()]));
  });

  it.each(['LG', 'ZTE', 'TCL', 'Alcatel'])('%s, a brand without a chip, shows under TODAS only', (brand) => {
    expect(choose({ search: brand }).some((d) => d.brand === brand)).toBe(true);
    for (const chip of CATALOG_BRAND_CHIPS.slice(1)) {
      expect(filterCatalog(DEVICE_CATALOG, { search: '', brand: chip, type: 'ALL' }, Infinity).some((d) => d.brand === brand)).toBe(false);
    }
  });

  it.each<[Partial<CatalogChoice>, Partial<CatalogChoice>]>([
    [{ search: 'a54 galaxy' }, { search: 'galaxy a54' }],
    [{ search: '  SM-A546B ' }, { search: 'sm-a546b' }],
  ])('%j finds what %j finds', (a, b) => {
    expect(choose(a).length).toBeGreaterThan(0);
    expect(choose(a)).toEqual(choose(b));
  });

  it('an exact model typed in lower case finds its model; Samsung watches are none', () => {
    expect(choose({ search: 'sm-a546b' }).map((d) => d.id)).toContain('dev_samsung_sm_a546b');
    expect(choose({ brand: 'Samsung', type: 'SMARTWATCH' })).toEqual([]);
    expect(choose({ type: 'TABLET' }).every((d) => d.device_type === 'TABLET')).toBe(true);
    expect(choose({ search: '.*[' })).toEqual([]);
  });
});
