// The counter's product grid: two or three cards a row, drawing only the rows in view.
import { useVirtualizer } from '@tanstack/react-virtual';
import { useEffect, useRef, useState } from 'react';
import type { InventoryItem } from '../store/types';
import { isLowStock } from './cart';
import { moneyText } from '../shared/money';

const ROW_HEIGHT = 132;
const THREE_COLUMNS_FROM = 560;

interface PartsGridProps {
  parts: InventoryItem[];
  currencySymbol: string;
  onPick: (part: InventoryItem) => void;
}

export function PartsGrid({ parts, currencySymbol, onPick }: PartsGridProps) {
  const scrollRef = useRef<HTMLDivElement>(null);
  const [columns, setColumns] = useState(3);

  useEffect(() => {
    const element = scrollRef.current;
    if (!element) return undefined;
    const observer = new ResizeObserver(() => setColumns(element.clientWidth >= THREE_COLUMNS_FROM ? 3 : 2));
    observer.observe(element);
    return () => observer.disconnect();
  }, []);

  const rowCount = Math.ceil(parts.length / columns);
  const virtualizer = useVirtualizer({
    count: rowCount,
    getScrollElement: () => scrollRef.current,
    estimateSize: () => ROW_HEIGHT,
    overscan: 3,
  });

  return (
    <div ref={scrollRef} data-testid="pos-parts-grid" className="min-h-0 flex-1 overflow-y-auto pr-1">
      <div className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
        {virtualizer.getVirtualItems().map((row) => (
          <div key={row.key} className="absolute left-0 top-0 grid w-full gap-2 pb-2"
            style={{ transform: `translateY(${row.start}px)`, height: ROW_HEIGHT, gridTemplateColumns: `repeat(${columns}, minmax(0, 1fr))` }}>
            {parts.slice(row.index * columns, row.index * columns + columns).map((part) => (
              <PartCard key={part.id} part={part} currencySymbol={currencySymbol} onPick={onPick} />
            ))}
          </div>
        ))}
      </div>
    </div>
  );
}

function PartCard({ part, currencySymbol, onPick }: { part: InventoryItem; currencySymbol: string; onPick: (part: InventoryItem) => void }) {
  const low = isLowStock(part);
  return (
    <button type="button" data-testid={`pos-part-${part.id}`} onClick={() => onPick(part)}
      className="flex h-full flex-col justify-between overflow-hidden rounded-xl border border-slate-700 bg-slate-900 p-3 text-left hover:border-sky-500">
      <div className="flex items-center justify-between gap-2 text-[11px]">
        <span className="truncate font-mono text-slate-400">{part.sku}</span>
        <span className={`shrink-0 rounded px-1.5 py-0.5 font-semibold ${low ? 'bg-red-500/20 text-red-300' : 'bg-emerald-500/15 text-emerald-300'}`}>
          Stock: {part.stock}
        </span>
      </div>
      <p className="line-clamp-2 text-sm font-semibold text-slate-100">{part.name}</p>
      <div className="flex items-center justify-between gap-2 text-xs">
        <span className="truncate text-slate-500">{part.location ? `Loc: ${part.location}` : ''}</span>
        <span className="shrink-0 font-bold text-sky-300">{moneyText(part.sale_price, currencySymbol)}</span>
      </div>
    </button>
  );
}
