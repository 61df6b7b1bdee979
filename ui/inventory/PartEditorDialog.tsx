// The part editor: a dialog over the inventory screen for a new part or a stored one.
import { useState, type FormEvent, type InputHTMLAttributes, type ReactNode } from 'react';
import type { PartCategory } from '../store/types';
import { MoneyInput } from '../shared/MoneyInput';
import { EDITOR_CATEGORIES, minStockFieldText, readMinStockField, readPriceField, readStockField, type PartDraft } from './partEditor';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

const inputClass =
  'block w-full rounded-lg border border-slate-700 bg-slate-950 px-3 py-2 text-sm text-slate-100 placeholder:text-slate-500 focus:border-sky-500 focus:outline-none';

export interface PartEditorDialogProps {
  title: string;
  draft: PartDraft;
  currencySymbol: string;
  saving: boolean;
  onChange: (draft: PartDraft) => void;
  onSubmit: () => void;
  onClose: () => void;
}

function Field({ label, htmlFor, children, wide = false }: { label: string; htmlFor: string; children: ReactNode; wide?: boolean }) {
  return (
    <div className={wide ? 'sm:col-span-2' : ''}>
      <label htmlFor={htmlFor} className="mb-1 block text-xs font-medium text-slate-400">{label}</label>
      {children}
    </div>
  );
}

type NumberFieldProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'value' | 'onChange' | 'type' | 'inputMode'> & {
  value: number;
  read: (text: string) => number;
  onValue: (value: number) => void;
  /** An amount of money, typed into the money input. */
  money?: boolean;
  /** The text shown for what was typed; by default the typed text itself. */
  shown?: (typed: string) => string;
};

/**
 * A number input that shows what is being typed (an emptied field stays empty) while the draft
 * holds the number read from it; a value changed from outside is shown as it is.
 */
function NumberField({ value, read, onValue, money = false, shown, ...input }: NumberFieldProps) {
  const [text, setText] = useState(String(value));
  const [held, setHeld] = useState(value);
  if (value !== held) {
    setHeld(value);
    if (read(text) !== value) setText(String(value));
  }
  const change = (typed: string) => {
    const number = read(typed);
    setText(shown ? shown(typed) : typed);
    setHeld(number);
    onValue(number);
  };
  if (money) return <MoneyInput {...input} value={text} onChange={change} />;
  return <input {...input} type="number" value={text} onChange={(event) => change(event.target.value)} />;
}

export function PartEditorDialog({ title, draft, currencySymbol, saving, onChange, onSubmit, onClose }: PartEditorDialogProps) {
  const set = <K extends keyof PartDraft>(key: K, value: PartDraft[K]) => onChange({ ...draft, [key]: value });
  const submit = (event: FormEvent) => {
    event.preventDefault();
    if (!saving) onSubmit();
  };
  return (
    <DialogShell aria-labelledby="part-editor-title" data-testid="part-editor" onSubmit={submit} level="over"
      cardClassName="max-w-2xl overflow-y-auto p-5">
      <DialogHead title={title} titleId="part-editor-title" onClose={onClose} className="mb-4 items-center" />
      <div className="grid gap-3 sm:grid-cols-2">
        <Field label="SKU *" htmlFor="part-sku">
          <input id="part-sku" data-testid="inventory-sku-input" className={inputClass} required value={draft.sku}
            onChange={(event) => set('sku', event.target.value)} />
        </Field>
        <Field label="Código de Barras" htmlFor="part-barcode">
          <input id="part-barcode" data-testid="inventory-barcode-input" className={inputClass} value={draft.barcode}
            onChange={(event) => set('barcode', event.target.value)} />
        </Field>
        <Field label="Categoría *" htmlFor="part-category">
          <select id="part-category" className={inputClass} value={draft.category}
            onChange={(event) => set('category', event.target.value as PartCategory)}>
            {EDITOR_CATEGORIES.map((option) => <option key={option.value} value={option.value}>{option.label}</option>)}
          </select>
        </Field>
        <Field label="Nombre / Descripción Completa *" htmlFor="part-name">
          <input id="part-name" className={inputClass} required placeholder="Ej: Pantalla OLED Premium iPhone 13 Incell ZY"
            value={draft.name} onChange={(event) => set('name', event.target.value)} />
        </Field>
        <Field label="Modelos Compatibles (separados por coma)" htmlFor="part-models" wide>
          <input id="part-models" className={inputClass} placeholder="iPhone 13, A2482, A2633..." value={draft.models}
            onChange={(event) => set('models', event.target.value)} />
        </Field>
        <Field label={`Costo (${currencySymbol})`} htmlFor="part-cost">
          <NumberField id="part-cost" money className={inputClass} value={draft.cost_price}
            read={readPriceField} onValue={(value) => set('cost_price', value)} />
        </Field>
        <Field label={`Precio Venta (${currencySymbol})`} htmlFor="part-sale">
          <NumberField id="part-sale" money required className={inputClass} value={draft.sale_price}
            read={readPriceField} onValue={(value) => set('sale_price', value)} />
        </Field>
        <Field label="Stock Actual" htmlFor="part-stock">
          <NumberField id="part-stock" step="1" min="0" className={inputClass} value={draft.stock}
            read={readStockField} onValue={(value) => set('stock', value)} />
        </Field>
        <Field label="Stock Mínimo Alerta" htmlFor="part-min-stock">
          <NumberField id="part-min-stock" step="1" min="1" className={inputClass} value={draft.min_stock}
            read={readMinStockField} shown={minStockFieldText} onValue={(value) => set('min_stock', value)} />
        </Field>
        <Field label="Ubicación Física en Taller" htmlFor="part-location" wide>
          <input id="part-location" className={inputClass} placeholder="Ej: Gaveta A-12, Estante 3, Vitrina Mostrador"
            value={draft.location} onChange={(event) => set('location', event.target.value)} />
        </Field>
      </div>
      <div className="mt-5 flex justify-end gap-2">
        <button type="button" onClick={onClose} className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700">Cancelar</button>
        <button type="submit" disabled={saving}
          className="rounded-lg bg-sky-600 px-4 py-2 text-sm font-semibold text-white hover:bg-sky-500 disabled:opacity-50">
          Guardar Repuesto
        </button>
      </div>
    </DialogShell>
  );
}
