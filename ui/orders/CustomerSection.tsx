// The intake form's customer block: a chosen customer, the search among stored ones, or a new one.
import { Search, UserPlus } from 'lucide-react';
import { useState } from 'react';
import type { Customer } from '../store/types';
import { matchCustomers, registrationField } from './customerSearch';
import { inputClass, labelClass, sectionTitleClass } from '../shared/formStyles';
import { keepEnterFromSaving } from './keepEnterFromSaving';
import type { WorkOrderDraft } from './workOrderDraft';

interface CustomerSectionProps {
  /** The stored customers; null while they are still being read. */
  customers: Customer[] | null;
  draft: WorkOrderDraft;
  update: (changes: Partial<WorkOrderDraft>) => void;
}

export function CustomerSection({ customers, draft, update }: CustomerSectionProps) {
  const [searchOpen, setSearchOpen] = useState(false);
  const [searchText, setSearchText] = useState('');
  const loading = customers === null;
  const stored = customers ?? [];
  const selected = stored.find((c) => c.id === draft.customerId);

  const pick = (customer: Customer) => {
    update({ customerId: customer.id });
    setSearchOpen(false);
    setSearchText('');
  };

  const registerFromSearch = () => {
    const { field, value } = registrationField(searchText);
    update(field === 'phone' ? { newCustomerMode: true, newCustomerPhone: value } : { newCustomerMode: true, newCustomerName: value });
  };

  let body;
  if (draft.newCustomerMode) {
    body = (
      <div className="grid gap-3 sm:grid-cols-3">
        <label>
          <span className={labelClass}>Nombre completo *</span>
          <input className={inputClass} required value={draft.newCustomerName} onChange={(e) => update({ newCustomerName: e.target.value })} />
        </label>
        <label>
          <span className={labelClass}>Teléfono móvil *</span>
          <input className={inputClass} required value={draft.newCustomerPhone} onChange={(e) => update({ newCustomerPhone: e.target.value })} />
        </label>
        <label>
          <span className={labelClass}>Cédula / DNI / RUT</span>
          <input className={inputClass} value={draft.newCustomerDocument} onChange={(e) => update({ newCustomerDocument: e.target.value })} />
        </label>
      </div>
    );
  } else if (selected && !searchOpen) {
    body = (
      <div className="flex items-center justify-between rounded-lg border border-slate-700 bg-slate-950 p-3">
        <div className="text-sm">
          <p className="font-semibold text-slate-100">{selected.name}</p>
          {selected.document_id && <p className="text-xs text-slate-400">Doc: {selected.document_id}</p>}
          <p className="text-xs text-slate-400">{selected.phone}</p>
        </div>
        <button type="button" data-testid="change-customer-btn" className="rounded bg-slate-800 px-3 py-1 text-xs text-sky-300 hover:bg-slate-700"
          onClick={() => { setSearchOpen(true); setSearchText(''); }}>
          Cambiar
        </button>
      </div>
    );
  } else {
    const matches = matchCustomers(stored, searchText);
    body = (
      <div className="rounded-lg border border-slate-700 bg-slate-950 p-2">
        <div className="flex items-center gap-2">
          <Search size={16} className="text-slate-500" />
          <input
            data-testid="customer-search-input"
            autoFocus
            className="flex-1 bg-transparent py-1 text-sm text-slate-100 placeholder:text-slate-500 focus:outline-none"
            placeholder="Buscar cliente por Cédula / DNI, teléfono o nombre..."
            value={searchText}
            onChange={(e) => setSearchText(e.target.value)}
            onKeyDown={keepEnterFromSaving}
          />
          {selected && (
            <button type="button" className="rounded px-2 py-1 text-xs text-slate-300 hover:bg-slate-800" onClick={() => setSearchOpen(false)}>
              Cancelar
            </button>
          )}
        </div>
        {matches.length > 0 ? (
          <ul className="mt-2 max-h-48 overflow-y-auto">
            {matches.map((c) => (
              <li key={c.id}>
                <button type="button" data-testid={`customer-option-${c.id}`} onClick={() => pick(c)}
                  className="group flex w-full items-center justify-between rounded px-2 py-1.5 text-left text-sm hover:bg-slate-800">
                  <span>
                    <span className="text-slate-100">{c.name}</span>
                    {c.document_id && <span className="ml-2 text-xs text-slate-400">DNI: {c.document_id}</span>}
                    <span className="ml-2 text-xs text-slate-400">{c.phone}</span>
                  </span>
                  <span className="hidden text-xs text-sky-300 group-hover:inline">Seleccionar →</span>
                </button>
              </li>
            ))}
          </ul>
        ) : loading ? null : (
          <div className="mt-2 space-y-2 p-2 text-sm text-slate-400">
            <p>No se encontraron clientes con "{searchText}".</p>
            <button type="button" className="rounded bg-sky-600/20 px-3 py-1 text-xs text-sky-300 hover:bg-sky-600/30" onClick={registerFromSearch}>
              + Registrar nuevo cliente con estos datos
            </button>
          </div>
        )}
      </div>
    );
  }

  return (
    <section className="space-y-3">
      <div className="flex items-center justify-between">
        <h3 className={sectionTitleClass}>Cliente del Taller</h3>
        <button type="button" className="inline-flex items-center gap-1 rounded px-2 py-1 text-xs text-sky-300 hover:bg-slate-800"
          onClick={() => update({ newCustomerMode: !draft.newCustomerMode })}>
          {draft.newCustomerMode ? 'Seleccionar existente' : <><UserPlus size={14} />+ Nuevo cliente</>}
        </button>
      </div>
      {body}
    </section>
  );
}
