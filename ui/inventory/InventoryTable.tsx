// The inventory table: one row per visible part, with its edit and delete buttons. Rows have one
// fixed height and only those near the visible part of the table's box are drawn, so an inventory
// of 20,000 imported parts scrolls as lightly as one of twenty.
import { Pencil, Trash2 } from 'lucide-react';
import { memo } from 'react';
import { money } from '../printing/receiptFormat';
import type { InventoryItem } from '../store/types';
import { isLowStock } from './inventoryList';
import { useRowWindow } from './useRowWindow';

const ROW_HEIGHT = 52;
const VIEW_HEIGHT = 640;
const COLUMNS = ['SKU / Código', 'Descripción del Repuesto', 'Categoría', 'Modelos Compatibles', 'Costo', 'Venta', 'Stock', 'Ubicación', 'Acciones'];

export interface InventoryTableProps {
  parts: InventoryItem[];
  currencySymbol: string;
  onEdit: (part: InventoryItem) => void;
  onDelete: (id: string) => void;
}

const PartRow = memo(function PartRow({ part, currencySymbol, onEdit, onDelete }: { part: InventoryItem } & Omit<InventoryTableProps, 'parts'>) {
  const low = isLowStock(part);
  const models = (part.compatible_models ?? []).join(', ') || 'Universal';
  return (
    <tr data-testid="inventory-row" style={{ height: ROW_HEIGHT }} className="whitespace-nowrap border-t border-slate-800 hover:bg-slate-800/40">
      <td className="px-3 py-2 font-mono text-xs">{part.sku}</td>
      <td className="max-w-[12rem] truncate px-3 py-2 font-medium xl:max-w-[20rem]" title={part.name}>{part.name}</td>
      <td className="px-3 py-2 text-xs">{part.category}</td>
      <td className="max-w-[8rem] truncate px-3 py-2 text-xs text-slate-400 xl:max-w-[14rem]" title={models}>{models}</td>
      <td className="px-3 py-2">{money(part.cost_price, currencySymbol)}</td>
      <td className="px-3 py-2">{money(part.sale_price, currencySymbol)}</td>
      <td className="px-3 py-2">
        <span data-low-stock={low ? 'true' : 'false'}
          className={low ? 'rounded bg-rose-500/20 px-2 py-0.5 font-semibold text-rose-300' : 'text-slate-200'}>
          {`${part.stock} / min: ${part.min_stock}`}
        </span>
      </td>
      <td className="max-w-[7rem] truncate px-3 py-2 text-xs xl:max-w-[12rem]">{part.location || '—'}</td>
      <td className="px-3 py-2">
        <div className="flex gap-1">
          <button type="button" title="Editar repuesto" aria-label="Editar repuesto" onClick={() => onEdit(part)}
            className="rounded p-1.5 text-sky-300 hover:bg-slate-800"><Pencil size={16} /></button>
          <button type="button" title="Eliminar repuesto" aria-label="Eliminar repuesto" onClick={() => onDelete(part.id)}
            className="rounded p-1.5 text-rose-300 hover:bg-slate-800"><Trash2 size={16} /></button>
        </div>
      </td>
    </tr>
  );
});

export function InventoryTable({ parts, currencySymbol, onEdit, onDelete }: InventoryTableProps) {
  const { first, last, above, below, onScroll } = useRowWindow(parts.length, ROW_HEIGHT, VIEW_HEIGHT);
  return (
    <div className="overflow-auto rounded-2xl border border-slate-700/60 bg-graphite-900" style={{ maxHeight: VIEW_HEIGHT }} onScroll={onScroll}>
      <table data-testid="inventory-table" className="w-full text-left text-sm text-slate-200">
        <thead className="sticky top-0 z-10 bg-slate-900 text-xs uppercase text-slate-400">
          <tr>{COLUMNS.map((column) => <th key={column} className="px-3 py-2 font-semibold">{column}</th>)}</tr>
        </thead>
        <tbody>
          {parts.length === 0 ? (
            <tr>
              <td colSpan={COLUMNS.length} className="px-3 py-8 text-center text-slate-400">
                No se encontraron repuestos con los filtros seleccionados
              </td>
            </tr>
          ) : (
            <>
              {above > 0 && <tr aria-hidden="true" style={{ height: above }} />}
              {parts.slice(first, last).map((part) => (
                <PartRow key={part.id} part={part} currencySymbol={currencySymbol} onEdit={onEdit} onDelete={onDelete} />
              ))}
              {below > 0 && <tr aria-hidden="true" style={{ height: below }} />}
            </>
          )}
        </tbody>
      </table>
    </div>
  );
}
