// The inventory table: one row per visible part, with its edit and delete buttons.
import { Pencil, Trash2 } from 'lucide-react';
import { money } from '../printing/receiptFormat';
import type { InventoryItem } from '../store/types';
import { isLowStock } from './inventoryList';

const COLUMNS = ['SKU / Código', 'Descripción del Repuesto', 'Categoría', 'Modelos Compatibles', 'Costo', 'Venta', 'Stock', 'Ubicación', 'Acciones'];

export interface InventoryTableProps {
  parts: InventoryItem[];
  currencySymbol: string;
  onEdit: (part: InventoryItem) => void;
  onDelete: (id: string) => void;
}

export function InventoryTable({ parts, currencySymbol, onEdit, onDelete }: InventoryTableProps) {
  return (
    <div className="overflow-x-auto rounded-2xl border border-slate-700/60 bg-graphite-900">
      <table data-testid="inventory-table" className="w-full text-left text-sm text-slate-200">
        <thead className="bg-slate-900/80 text-xs uppercase text-slate-400">
          <tr>{COLUMNS.map((column) => <th key={column} className="px-3 py-2 font-semibold">{column}</th>)}</tr>
        </thead>
        <tbody>
          {parts.length === 0 ? (
            <tr>
              <td colSpan={COLUMNS.length} className="px-3 py-8 text-center text-slate-400">
                No se encontraron repuestos con los filtros seleccionados
              </td>
            </tr>
          ) : parts.map((part) => {
            const low = isLowStock(part);
            const models = part.compatible_models ?? [];
            return (
              <tr key={part.id} data-testid="inventory-row" className="border-t border-slate-800 hover:bg-slate-800/40">
                <td className="px-3 py-2 font-mono text-xs">{part.sku}</td>
                <td className="px-3 py-2 font-medium">{part.name}</td>
                <td className="px-3 py-2 text-xs">{part.category}</td>
                <td className="px-3 py-2 text-xs text-slate-400">{models.length > 0 ? models.join(', ') : 'Universal'}</td>
                <td className="px-3 py-2">{money(part.cost_price, currencySymbol)}</td>
                <td className="px-3 py-2">{money(part.sale_price, currencySymbol)}</td>
                <td className="px-3 py-2">
                  <span data-low-stock={low ? 'true' : 'false'}
                    className={low ? 'rounded bg-rose-500/20 px-2 py-0.5 font-semibold text-rose-300' : 'text-slate-200'}>
                    {`${part.stock} / min: ${part.min_stock}`}
                  </span>
                </td>
                <td className="px-3 py-2 text-xs">{part.location || '—'}</td>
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
          })}
        </tbody>
      </table>
    </div>
  );
}
