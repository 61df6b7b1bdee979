// The search palette that the header's search field opens: orders, customers, spare parts and
// catalogue models that hold the typed text, in four groups; a pick goes to the group's callback.
import { ArrowRight, Search, X } from 'lucide-react';
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { moneyText } from '../shared/money';
import type { Customer, Device, InventoryItem, WorkOrder } from '../store/types';
import { EMPTY_RESULTS, GlobalSearchRunner, warmSearch, type SearchGroup, type SearchResults } from './globalSearch';
import { DialogShell } from '../shared/DialogShell';

export interface GlobalSearchDialogProps {
  isOpen: boolean;
  onClose: () => void;
  onSelectOrder: (order: WorkOrder) => void;
  onSelectCustomer: (customer: Customer) => void;
  onSelectPart: (part: InventoryItem) => void;
  onSelectDevice: (device: Device) => void;
  /** The workshop's currency symbol for the parts' prices. */
  currencySymbol?: string;
}

export const SEARCH_FOCUS_DELAY_MS = 50;
export const SEARCH_PAUSE_MS = 150;

const text = (value: unknown) => (typeof value === 'string' ? value : '');

function Group({ title, count, children }: { title: string; count: number; children: ReactNode }) {
  if (count === 0) return null;
  return (
    <section className="py-2">
      <h3 className="px-4 pb-1 text-[11px] font-semibold uppercase tracking-wide text-slate-500">{`${title} (${count})`}</h3>
      <ul>{children}</ul>
    </section>
  );
}

function Hit({ onPick, children }: { onPick: () => void; children: ReactNode }) {
  return (
    <li>
      <button type="button" onClick={onPick}
        className="group flex w-full items-center gap-3 px-4 py-2 text-left hover:bg-slate-800/70 focus:bg-slate-800/70 focus:outline-none">
        <div className="min-w-0 flex-1">{children}</div>
        <ArrowRight className="h-4 w-4 shrink-0 text-slate-600 group-hover:text-sky-300" aria-hidden="true" />
      </button>
    </li>
  );
}

export function GlobalSearchDialog(props: GlobalSearchDialogProps) {
  const { isOpen, onClose } = props;
  const [query, setQuery] = useState('');
  const [results, setResults] = useState<SearchResults>(EMPTY_RESULTS);
  const inputRef = useRef<HTMLInputElement>(null);
  const runner = useRef<GlobalSearchRunner | null>(null);
  runner.current ??= new GlobalSearchRunner();

  // Focus shortly after opening; a closed palette forgets its text.
  useEffect(() => {
    if (!isOpen) {
      setQuery('');
      return;
    }
    warmSearch();
    const timer = window.setTimeout(() => inputRef.current?.focus(), SEARCH_FOCUS_DELAY_MS);
    return () => window.clearTimeout(timer);
  }, [isOpen]);

  // One search per pause in typing; a later search supersedes an earlier one still running.
  useEffect(() => {
    const search = runner.current!;
    const timer = window.setTimeout(() => {
      search.run(query, (group: SearchGroup, hits) => setResults((current) => ({ ...current, [group]: hits })))
        .catch((error) => console.error('[Search] Error en la búsqueda global:', error));
    }, SEARCH_PAUSE_MS);
    return () => window.clearTimeout(timer);
  }, [query]);

  useEffect(() => () => runner.current?.cancel(), []);

  // Escape, and Ctrl+K / Cmd+K, close the palette.
  const openRef = useRef(isOpen);
  openRef.current = isOpen;
  const closeRef = useRef(onClose);
  closeRef.current = onClose;
  useEffect(() => {
    const onKey = (event: KeyboardEvent) => {
      if (event.key === 'Escape') {
        if (openRef.current) closeRef.current();
      } else if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 'k') {
        event.preventDefault();
        if (openRef.current) closeRef.current();
      }
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, []);

  if (!isOpen) return null;

  const pick = <T,>(select: (record: T) => void, record: T) => {
    select(record);
    onClose();
  };
  const { orders, customers, parts, devices } = results;
  const noHits = orders.length + customers.length + parts.length + devices.length === 0;

  return (
    <DialogShell onBackdropClick={onClose} aria-label="Búsqueda global"
        cardClassName="flex max-h-[75vh]! max-w-2xl flex-col overflow-hidden">
        <div className="flex items-center gap-3 border-b border-slate-800 px-4 py-3">
          <Search className="h-5 w-5 shrink-0 text-slate-400" aria-hidden="true" />
          <input ref={inputRef} value={query} onChange={(event) => setQuery(event.target.value)}
            placeholder="Búsqueda global instantánea: Órdenes, Clientes, Repuestos o Catálogo..."
            aria-label="Búsqueda global"
            className="min-w-0 flex-1 bg-transparent text-sm placeholder:text-slate-500 focus:outline-none" />
          {query !== '' && (
            <button type="button" title="Limpiar búsqueda" aria-label="Limpiar búsqueda" onClick={() => setQuery('')}
              className="rounded p-1 text-slate-400 hover:bg-slate-800">
              <X className="h-4 w-4" aria-hidden="true" />
            </button>
          )}
          <kbd className="hidden rounded border border-slate-600 px-1.5 font-mono text-[10px] text-slate-400 sm:inline">ESC</kbd>
        </div>

        <div className="flex-1 overflow-y-auto">
          {query === '' ? (
            <p className="px-4 py-8 text-center text-sm text-slate-400">
              Escribe el número de orden, cliente, IMEI, repuesto o modelo para buscar en todo el sistema.
            </p>
          ) : noHits ? (
            <p className="break-all px-4 py-8 text-center text-sm text-slate-400">{`No se encontraron coincidencias para "${query}"`}</p>
          ) : (
            <>
              <Group title="Órdenes de Trabajo" count={orders.length}>
                {orders.map((order) => (
                  <Hit key={order.id} onPick={() => pick(props.onSelectOrder, order)}>
                    <p className="flex items-center gap-2 text-sm">
                      <span className="font-mono font-semibold text-sky-300">{text(order.order_number)}</span>
                      <span className="truncate">{`${text(order.brand)} ${text(order.model)}`}</span>
                      <span className="rounded bg-slate-800 px-1.5 py-0.5 font-mono text-[10px] text-slate-300">{text(order.status)}</span>
                    </p>
                    <p className="truncate text-xs text-slate-400">{text(order.reported_issue)}</p>
                  </Hit>
                ))}
              </Group>
              <Group title="Clientes" count={customers.length}>
                {customers.map((customer) => (
                  <Hit key={customer.id} onPick={() => pick(props.onSelectCustomer, customer)}>
                    <p className="text-sm font-medium">{text(customer.name)}</p>
                    <p className="text-xs text-slate-400">{text(customer.phone)}{customer.document_id ? ` • ${customer.document_id}` : ''}</p>
                  </Hit>
                ))}
              </Group>
              <Group title="Repuestos & Stock" count={parts.length}>
                {parts.map((part) => {
                  const low = part.stock <= part.min_stock;
                  const price = typeof part.sale_price === 'number' && Number.isFinite(part.sale_price) ? part.sale_price : 0;
                  return (
                    <Hit key={part.id} onPick={() => pick(props.onSelectPart, part)}>
                      <p className="text-sm font-medium">{text(part.name)}</p>
                      <p className="text-xs text-slate-400">
                        {`SKU: ${text(part.sku)} • Stock: `}
                        <span className={low ? 'font-bold text-rose-400' : 'text-emerald-400'}>{String(part.stock ?? '')}</span>
                        {` • ${moneyText(price, props.currencySymbol ?? '$')}`}
                      </p>
                    </Hit>
                  );
                })}
              </Group>
              <Group title="Modelos de Dispositivos del Catálogo" count={devices.length}>
                {devices.map((device) => (
                  <Hit key={device.id} onPick={() => pick(props.onSelectDevice, device)}>
                    <p className="text-sm font-medium">{device.commercial_name}</p>
                    <p className="text-xs text-slate-400">
                      {`${device.brand} • Modelo: ${device.exact_model}`}{device.codename ? ` • Codename: ${device.codename}` : ''}
                    </p>
                  </Hit>
                ))}
              </Group>
            </>
          )}
        </div>
    </DialogShell>
  );
}
