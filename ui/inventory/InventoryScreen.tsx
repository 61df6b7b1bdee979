// The screen INVENTORY ("Repuestos & Stock"): the parts list with its low-stock alert, category
// chips and search, the part editor, deletion, the scanner input and, for the administrator,
// the bulk import.
import { AlertTriangle, FileSpreadsheet, Plus, ScanLine, Search } from 'lucide-react';
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { InventoryItem, UserRole, WorkshopSettings } from '../store/types';
import { InventoryImportDialog } from './import/InventoryImportDialog';
import { CATEGORY_CHIPS, countLowStock, scanTarget, visibleParts, type CategoryFilter } from './inventoryList';
import { InventoryTable } from './InventoryTable';
import { loadInventory, removePart, storePart } from './inventoryWrites';
import { buildPartRecord, draftFromPart, newPartDraft, type PartDraft } from './partEditor';
import { PartEditorDialog } from './PartEditorDialog';
import { useBarcodeScanner } from '../shared/useBarcodeScanner';

export interface InventoryScreenProps {
  settings: WorkshopSettings;
  userRole?: UserRole;
}

export const DELETE_PART_QUESTION = '¿Eliminar este repuesto del inventario?';

const failure = (prefix: string, error: unknown) => prefix + (error instanceof Error ? error.message : String(error));

export function InventoryScreen({ settings, userRole = 'ADMIN' }: InventoryScreenProps) {
  const currencySymbol = settings.currency_symbol;
  const [parts, setParts] = useState<InventoryItem[]>([]);
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState<CategoryFilter>('ALL');
  const [lowStockOnly, setLowStockOnly] = useState(false);
  const [editorOpen, setEditorOpen] = useState(false);
  const [importOpen, setImportOpen] = useState(false);
  const [editing, setEditing] = useState<InventoryItem | null>(null);
  const [draft, setDraft] = useState<PartDraft>(() => newPartDraft());
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);

  const reload = useCallback(async () => {
    try {
      setParts(await loadInventory());
    } catch (cause) {
      setError(failure('No se pudo leer el inventario: ', cause));
    }
  }, []);

  useEffect(() => {
    void reload();
  }, [reload]);

  // The scanner fills both codes of the open editor, or the search field.
  const handleScan = useCallback((code: string) => {
    const target = scanTarget(code, editorOpen);
    if (!target) return;
    if (target.field === 'editor') setDraft((current) => ({ ...current, sku: target.code, barcode: target.code }));
    else setSearch(target.code);
  }, [editorOpen]);
  useBarcodeScanner({ onScan: handleScan });

  const lowCount = useMemo(() => countLowStock(parts), [parts]);
  const rows = useMemo(() => visibleParts(parts, { search, category, lowStockOnly }), [parts, search, category, lowStockOnly]);

  const startNewPart = () => {
    setEditing(null);
    setDraft(newPartDraft());
    setEditorOpen(true);
  };
  const editPart = (part: InventoryItem) => {
    setEditing(part);
    setDraft(draftFromPart(part));
    setEditorOpen(true);
  };
  const savePart = async () => {
    if (saving) return;
    setSaving(true);
    try {
      await storePart(buildPartRecord(draft, editing), editing !== null);
      setError(null);
      setEditorOpen(false);
      await reload();
    } catch (cause) {
      setError(failure('No se pudo guardar el repuesto: ', cause));
    } finally {
      setSaving(false);
    }
  };
  const deletePart = async (id: string) => {
    if (!window.confirm(DELETE_PART_QUESTION)) return;
    try {
      await removePart(id);
      setError(null);
      await reload();
    } catch (cause) {
      setError(failure('No se pudo eliminar el repuesto: ', cause));
    }
  };

  const dialogOpen = editorOpen || importOpen;
  return (
    <section data-testid="inventory-screen" className="space-y-4">
      <div inert={dialogOpen} className="space-y-4">
        <div className="rounded-2xl border border-slate-700/60 bg-graphite-900 p-5 text-slate-100">
          <div className="flex flex-wrap items-start justify-between gap-3">
            <div>
              <div className="flex flex-wrap items-center gap-2">
                <h2 className="text-xl font-bold">Control de Stock &amp; Repuestos Técnicos</h2>
                <span data-testid="scanner-status-inventory"
                  className="flex items-center gap-1 rounded-full bg-emerald-500/15 px-2 py-0.5 text-xs font-medium text-emerald-300">
                  <ScanLine size={14} />Lector Láser Activo
                </span>
                {lowCount > 0 && (
                  <span data-testid="low-stock-badge" className="flex items-center gap-1 rounded-full bg-rose-500/15 px-2 py-0.5 text-xs font-semibold text-rose-300">
                    <AlertTriangle size={14} />{`${lowCount} existencias bajas`}
                  </span>
                )}
              </div>
              <p className="mt-1 text-sm text-slate-400">
                Administración de pantallas, baterías, puertos de carga y compatibilidad con el catálogo masivo
              </p>
            </div>
            <div className="flex flex-wrap gap-2">
              {userRole === 'ADMIN' && (
                <button type="button" data-testid="import-inventory-btn" title="Carga masiva desde archivo Excel (.xlsx) o CSV"
                  onClick={() => setImportOpen(true)}
                  className="flex items-center gap-2 rounded-lg bg-emerald-700 px-3 py-2 text-sm font-semibold text-white hover:bg-emerald-600">
                  <FileSpreadsheet size={16} />Importar Excel / CSV
                </button>
              )}
              <button type="button" data-testid="new-part-modal-btn" onClick={startNewPart}
                className="flex items-center gap-2 rounded-lg bg-sky-600 px-3 py-2 text-sm font-semibold text-white hover:bg-sky-500">
                <Plus size={16} />Nuevo Repuesto
              </button>
            </div>
          </div>
          <div className="mt-4 flex flex-wrap items-center gap-3">
            <div className="relative min-w-[280px] flex-1">
              <Search size={16} className="pointer-events-none absolute left-3 top-1/2 -translate-y-1/2 text-slate-500" />
              <input data-testid="inventory-search-input" value={search} onChange={(event) => setSearch(event.target.value)}
                placeholder="Buscar por nombre, SKU, código de barras o modelo compatible (ej. A12, iPhone 11)..."
                className="block w-full rounded-lg border border-slate-700 bg-slate-950 py-2 pl-9 pr-3 text-sm text-slate-100 placeholder:text-slate-500 focus:border-sky-500 focus:outline-none" />
            </div>
            <button type="button" aria-pressed={lowStockOnly} onClick={() => setLowStockOnly((on) => !on)}
              className={`rounded-lg px-3 py-2 text-sm font-medium ${lowStockOnly ? 'bg-rose-600 text-white' : 'bg-slate-800 text-slate-200 hover:bg-slate-700'}`}>
              {`Solo Stock Bajo (${lowCount})`}
            </button>
          </div>
          <div className="mt-3 flex flex-wrap gap-2">
            {CATEGORY_CHIPS.map((chip) => (
              <button key={chip.value} type="button" aria-pressed={category === chip.value} onClick={() => setCategory(chip.value)}
                className={`rounded-full px-3 py-1 text-xs font-medium ${category === chip.value ? 'bg-sky-600 text-white' : 'bg-slate-800 text-slate-300 hover:bg-slate-700'}`}>
                {chip.label}
              </button>
            ))}
          </div>
          {error && <p role="alert" className="mt-3 text-sm text-rose-300">{error}</p>}
        </div>
        <InventoryTable parts={rows} currencySymbol={currencySymbol} onEdit={editPart} onDelete={(id) => void deletePart(id)} />
      </div>

      {editorOpen && (
        <PartEditorDialog
          title={editing ? 'Editar Ficha de Repuesto' : 'Nuevo Repuesto / Accesorio'}
          draft={draft}
          currencySymbol={currencySymbol}
          saving={saving}
          onChange={setDraft}
          onSubmit={() => void savePart()}
          onClose={() => setEditorOpen(false)}
        />
      )}
      {importOpen && userRole === 'ADMIN' && (
        <InventoryImportDialog onClose={() => setImportOpen(false)} onImportCompleted={() => void reload()} currencySymbol={currencySymbol} />
      )}
    </section>
  );
}
