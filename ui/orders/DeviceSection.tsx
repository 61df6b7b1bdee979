// The intake form's device block: catalogue search with suggestions or free text, identity and fault.
import { useId, useMemo, useState, type KeyboardEvent } from 'react';
import { DEVICE_CATALOG } from '../store/catalog/index';
import type { Device } from '../store/types';
import { suggestDevices } from './deviceSuggestions';
import { inputClass, labelClass, sectionTitleClass } from '../shared/formStyles';
import { keepEnterFromSaving } from './keepEnterFromSaving';
import { readFreeTextDevice } from './freeTextEntry';
import type { WorkOrderDraft } from './workOrderDraft';

interface DeviceSectionProps {
  draft: WorkOrderDraft;
  update: (changes: Partial<WorkOrderDraft>) => void;
  catalog?: readonly Device[];
}

export function DeviceSection({ draft, update, catalog = DEVICE_CATALOG }: DeviceSectionProps) {
  const [listOpen, setListOpen] = useState(false);
  // The suggestion walked to with the arrow keys (the free-text entry comes after the models); -1 = none.
  const [active, setActive] = useState(-1);
  const faultId = useId();
  const diagnosisId = useId();
  const suggestions = useMemo(
    () => (listOpen ? suggestDevices(catalog, draft.deviceSearch) : []),
    [listOpen, catalog, draft.deviceSearch],
  );

  const pick = (device: Device) => {
    update({
      brand: device.brand,
      model: device.commercial_name,
      exact_model: device.exact_model,
      deviceSearch: `${device.brand} ${device.commercial_name}`,
    });
    setListOpen(false);
  };

  const takeFreeText = () => {
    const entry = readFreeTextDevice(draft.deviceSearch, draft.brand);
    if (!entry) return;
    update({ brand: entry.brand, model: entry.model, deviceSearch: entry.searchText });
    setListOpen(false);
  };

  const listShown = listOpen && draft.deviceSearch.trim() !== '';
  const choices = suggestions.length + 1;
  const walkList = (event: KeyboardEvent<HTMLInputElement>) => {
    keepEnterFromSaving(event);
    if (!listShown) return;
    if (event.key === 'ArrowDown' || event.key === 'ArrowUp') {
      event.preventDefault();
      const step = event.key === 'ArrowDown' ? 1 : -1;
      setActive((current) => Math.min(choices - 1, Math.max(0, current + step)));
    } else if (event.key === 'Enter' && active >= 0 && !event.nativeEvent.isComposing) {
      if (active < suggestions.length) pick(suggestions[active]);
      else takeFreeText();
    }
  };
  const optionClass = (index: number) => (index === active ? ' bg-slate-800' : '');

  const field = (label: string, key: 'brand' | 'model' | 'exact_model' | 'color' | 'imei_or_serial', placeholder: string) => (
    <label className="block">
      <span className={labelClass}>{label}</span>
      <input
        className={inputClass}
        placeholder={placeholder}
        value={draft[key]}
        onChange={(e) => update({ [key]: e.target.value })}
        onKeyDown={key === 'imei_or_serial' ? keepEnterFromSaving : undefined}
      />
    </label>
  );

  return (
    <section className="space-y-3">
      <h3 className={sectionTitleClass}>Identificación del Dispositivo (Catálogo Masivo)</h3>
      <div className="relative">
        <label>
          <span className={labelClass}>Buscar en catálogo (ej. iPhone 15, S24 Ultra, Redmi Note 13, Moto G84, A3102...)</span>
          <input
            data-testid="device-search-input"
            className={inputClass}
            required
            placeholder="Escribe el modelo comercial o número de parte..."
            value={draft.deviceSearch}
            onFocus={() => setListOpen(true)}
            onChange={(e) => { update({ deviceSearch: e.target.value }); setListOpen(true); setActive(-1); }}
            onKeyDown={walkList}
          />
        </label>
        {listShown && (
          <ul data-testid="device-suggestions" className="absolute z-10 mt-1 max-h-80 w-full overflow-y-auto rounded-lg border border-slate-700 bg-slate-900">
            {/* Keyed by place: a keystroke that changes the models rewrites the same rows instead of
                building new ones, which the desktop web view does slowly enough to trail the typing. */}
            {suggestions.map((device, index) => (
              <li key={index}>
                <button type="button" onClick={() => pick(device)} aria-current={index === active || undefined}
                  ref={index === active ? (button) => button?.scrollIntoView({ block: 'nearest' }) : undefined}
                  className={`flex w-full items-center justify-between gap-2 px-3 py-2 text-left hover:bg-slate-800${optionClass(index)}`}>
                  <span>
                    <span className="block text-sm text-slate-100">{device.commercial_name}</span>
                    <span className="block text-xs text-slate-400">
                      {device.brand} • Modelo Exacto: {device.exact_model}
                      {device.codename ? ` • (${device.codename})` : ''}
                    </span>
                  </span>
                  <span className="rounded bg-slate-800 px-2 py-0.5 text-[10px] text-slate-300">{device.release_year || 'Verificado'}</span>
                </button>
              </li>
            ))}
            <li>
              <button type="button" onClick={takeFreeText} aria-current={active === suggestions.length || undefined}
                ref={active === suggestions.length ? (button) => button?.scrollIntoView({ block: 'nearest' }) : undefined}
                className={`flex w-full items-center justify-between gap-2 border-t border-slate-700 px-3 py-2 text-left text-sm text-amber-200 hover:bg-slate-800${optionClass(suggestions.length)}`}>
                <span>Registrar como texto libre: “{draft.deviceSearch}”</span>
                <span className="rounded bg-amber-500/20 px-2 py-0.5 text-[10px] text-amber-300">Modelo Nuevo</span>
              </button>
            </li>
          </ul>
        )}
      </div>
      <div className="grid gap-3 sm:grid-cols-2">
        {field('Marca', 'brand', 'Apple, Samsung...')}
        {field('Modelo Comercial', 'model', 'iPhone 13, A54...')}
        {field('Modelo Exacto Fabricante', 'exact_model', 'SM-S928B, A2482...')}
        {field('Color del Equipo', 'color', 'Negro, Azul, Titanio...')}
      </div>
      {field('IMEI o Número de Serie', 'imei_or_serial', '356789012345678 (15 dígitos o Serial)')}
      <div>
        <label htmlFor={faultId} className={labelClass}>Falla Manifestada por el Cliente *</label>
        <textarea id={faultId} className={inputClass} required rows={3} value={draft.reported_issue}
          placeholder="Ej: Pantalla rota por caída accidental, no enciende, no carga, se apaga solo al 40%..."
          onChange={(e) => update({ reported_issue: e.target.value })} />
      </div>
      <div>
        <label htmlFor={diagnosisId} className={labelClass}>Diagnóstico Técnico Preliminar / Observaciones en Mostrador</label>
        <textarea id={diagnosisId} className={inputClass} rows={2} value={draft.technical_diagnosis}
          placeholder="Consumo en fuente, estado de sulfatación en puerto, manchas en backlight..."
          onChange={(e) => update({ technical_diagnosis: e.target.value })} />
      </div>
    </section>
  );
}
