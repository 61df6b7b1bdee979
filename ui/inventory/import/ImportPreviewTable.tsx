// The import preview: every row of the file in a table that scrolls inside a limited height. Rows
// have one fixed height and only those near the visible part are drawn, so a file of 100,000 rows
// scrolls as lightly as one of ten.
import { AlertCircle, CheckCircle2 } from 'lucide-react';
import { memo } from 'react';
import { money } from '../../printing/receiptFormat';
import { isLowStock } from '../inventoryList';
import type { ImportPreviewRow } from './importPreview';
import { useRowWindow } from '../useRowWindow';

const ROW_HEIGHT = 48;
const VIEW_HEIGHT = 336;
const COLUMNS: [string, string][] = [
  ['Estado', 'w-24'], ['Repuesto / Producto', 'w-auto'], ['SKU', 'w-36'], ['Categoría', 'w-32'],
  ['Costo', 'w-24'], ['Venta', 'w-24'], ['Stock', 'w-20'], ['Ubicación', 'w-32'],
];

const PreviewRow = memo(function PreviewRow({ row, currencySymbol }: { row: ImportPreviewRow; currencySymbol: string }) {
  const low = isLowStock(row);
  return (
    <tr data-testid="preview-row" style={{ height: ROW_HEIGHT }} className="border-t border-slate-800">
      <td className="px-2">
        {row.isValid ? (
          <span className="inline-flex items-center gap-1 text-xs font-semibold text-emerald-300"><CheckCircle2 size={14} />Válido</span>
        ) : (
          <span title={row.validationError} className="inline-flex items-center gap-1 text-xs font-semibold text-rose-300">
            <AlertCircle size={14} />Error
          </span>
        )}
      </td>
      <td className="max-w-0 px-2">
        <div className="truncate text-sm font-medium" title={row.name}>{row.name === '' ? '[Sin nombre]' : row.name}</div>
        {row.compatible_models.length > 0 && (
          <div className="truncate text-xs text-slate-400">{`Compat: ${row.compatible_models.join(', ')}`}</div>
        )}
      </td>
      <td className="truncate px-2 font-mono text-xs">{row.sku}</td>
      <td className="truncate px-2 text-xs">{row.category}</td>
      <td className="px-2 text-sm">{money(row.cost_price, currencySymbol)}</td>
      <td className="px-2 text-sm">{money(row.sale_price, currencySymbol)}</td>
      <td className="px-2 text-sm">
        <span data-low-stock={low ? 'true' : 'false'} className={low ? 'font-semibold text-rose-300' : ''}>{row.stock}</span>
      </td>
      <td className="truncate px-2 text-xs">{row.location ?? '—'}</td>
    </tr>
  );
});

export function ImportPreviewTable({ rows, currencySymbol }: { rows: readonly ImportPreviewRow[]; currencySymbol: string }) {
  const { first, last, above, below, onScroll } = useRowWindow(rows.length, ROW_HEIGHT, VIEW_HEIGHT);
  return (
    <div className="overflow-y-auto rounded-xl border border-slate-700" style={{ maxHeight: VIEW_HEIGHT }} onScroll={onScroll}>
      <table data-testid="preview-table" className="w-full table-fixed text-left text-slate-200">
        <thead className="sticky top-0 z-10 bg-slate-900 text-xs uppercase text-slate-400">
          <tr>{COLUMNS.map(([label, width]) => <th key={label} className={`${width} px-2 py-2 font-semibold`}>{label}</th>)}</tr>
        </thead>
        <tbody>
          {above > 0 && <tr aria-hidden="true" style={{ height: above }} />}
          {rows.slice(first, last).map((row) => <PreviewRow key={row.index} row={row} currencySymbol={currencySymbol} />)}
          {below > 0 && <tr aria-hidden="true" style={{ height: below }} />}
        </tbody>
      </table>
    </div>
  );
}
