// The CATALOG screen: look up a model of the built-in catalogue by brand, type and free search, and
// start a work order on it. Reads the catalogue shipped with the program; writes nothing.
import { BadgeCheck, Plus, Smartphone, Tablet, Watch } from 'lucide-react';
import { useDeferredValue, useMemo, useRef, useState } from 'react';
import { DEVICE_CATALOG } from '../store/catalog/index';
import type { Device } from '../store/types';
import { FilterChip, ScreenSearchBox } from './ScreenFilters';
import { ALL_BRANDS, CATALOG_BRAND_CHIPS, CATALOG_TYPE_BUTTONS, filterCatalog, sameBrand, type CatalogTypeFilter } from './catalogFilter';

export interface DeviceCatalogBrowserProps {
  onSelectForOrder: (device: Device) => void;
  catalog?: readonly Device[];
}

function TypeIcon({ type }: { type: string }) {
  const Icon = type === 'TABLET' ? Tablet : type === 'SMARTWATCH' ? Watch : Smartphone;
  return <Icon className="h-4 w-4 text-slate-400" aria-hidden="true" />;
}

/** The cards of the models shown; drawn again only when the models change, not on every keystroke. */
function CatalogCards({ devices, onPick }: { devices: readonly Device[]; onPick: (device: Device) => void }) {
  return (
    <div className="grid grid-cols-1 gap-3 sm:grid-cols-2 lg:grid-cols-3 xl:grid-cols-4">
      {/* Keyed by place: a keystroke that changes the models rewrites the same cards instead of
          building new ones, which the desktop web view does slowly enough to trail the typing. */}
      {devices.map((device, index) => (
        <article key={index} className="flex flex-col gap-1.5 rounded-xl border border-slate-700/60 bg-graphite-900 p-4 text-xs">
          <div className="flex items-center justify-between gap-2">
            <span className="rounded bg-sky-500/15 px-2 py-0.5 font-semibold text-sky-300">{device.brand}</span>
            <span className="flex items-center gap-1 text-slate-400">
              <TypeIcon type={device.device_type} />{device.release_year ? String(device.release_year) : ''}
            </span>
          </div>
          <p className="truncate text-sm font-bold text-slate-100" title={device.commercial_name}>{device.commercial_name}</p>
          <p className="text-slate-400">{device.family}</p>
          <p><span className="text-slate-500">Modelo Exacto:</span> <span className="font-mono text-slate-200">{device.exact_model}</span></p>
          {device.codename && <p><span className="text-slate-500">Codename:</span> <span className="font-mono text-slate-300">{device.codename}</span></p>}
          {device.region && <p><span className="text-slate-500">Región/Banda:</span> <span className="text-slate-300">{device.region}</span></p>}
          <div className="mt-auto flex items-center justify-between gap-2 pt-2">
            <span className="flex items-center gap-1 text-emerald-300"><BadgeCheck className="h-3.5 w-3.5" aria-hidden="true" />Verificado</span>
            <button type="button" onClick={() => onPick(device)}
              className="flex items-center gap-1 rounded-lg bg-blue-600 px-3 py-1.5 font-semibold text-white hover:bg-blue-500">
              <Plus className="h-3.5 w-3.5" aria-hidden="true" />Crear Orden
            </button>
          </div>
        </article>
      ))}
    </div>
  );
}

export function DeviceCatalogBrowser({ onSelectForOrder, catalog = DEVICE_CATALOG }: DeviceCatalogBrowserProps) {
  const [search, setSearch] = useState('');
  const [brand, setBrand] = useState(ALL_BRANDS);
  const [type, setType] = useState<CatalogTypeFilter>('ALL');
  const deferredSearch = useDeferredValue(search);
  const shown = useMemo(() => filterCatalog(catalog, { search: deferredSearch, brand, type }), [catalog, deferredSearch, brand, type]);
  const pickRef = useRef(onSelectForOrder);
  pickRef.current = onSelectForOrder;
  const cards = useMemo(() => <CatalogCards devices={shown} onPick={(device) => pickRef.current(device)} />, [shown]);

  return (
    <section className="space-y-4 text-slate-100">
      <div className="rounded-2xl border border-slate-700/60 bg-graphite-900 p-5">
        <h2 className="flex flex-wrap items-center gap-2 text-lg font-bold">
          Catálogo Masivo de Dispositivos
          <span className="rounded-full bg-sky-500/15 px-2 py-0.5 text-xs font-semibold text-sky-300">
            {`${catalog.length.toLocaleString()} modelos reales precargados`}
          </span>
        </h2>
        <p className="mt-1 text-sm text-slate-400">
          Base de datos fidedigna de especificaciones, números de modelo exactos (SM-, A-, XT-) y codenames para técnicos de reparación móvil.
        </p>
      </div>

      <div className="space-y-3 rounded-2xl border border-slate-700/60 bg-graphite-900 p-4">
        <ScreenSearchBox value={search} onChange={setSearch}
          placeholder="Buscar por marca, modelo comercial, código exacto (ej. A3102, SM-S928B, 23116PN5BC) o codename..." />
        <div className="flex gap-2 overflow-x-auto pb-1">
          {CATALOG_BRAND_CHIPS.map((chip) => (
            <FilterChip key={chip} active={sameBrand(chip, brand)} onClick={() => setBrand(chip)}>{chip}</FilterChip>
          ))}
        </div>
        <div className="flex flex-wrap items-center justify-between gap-2">
          <p className="text-sm text-slate-400">
            {`Mostrando ${shown.length} modelos${sameBrand(brand, ALL_BRANDS) ? '' : ` de ${brand}`}`}
          </p>
          <div className="flex gap-1">
            {CATALOG_TYPE_BUTTONS.map((button) => (
              <button key={button.type} type="button" aria-pressed={type === button.type} onClick={() => setType(button.type)}
                className={`rounded-lg px-3 py-1 text-xs font-medium ${type === button.type ? 'bg-sky-600 text-white' : 'bg-slate-800 text-slate-300 hover:bg-slate-700'}`}>
                {button.label}
              </button>
            ))}
          </div>
        </div>
      </div>

      {cards}
    </section>
  );
}
