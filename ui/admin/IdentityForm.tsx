// The workshop's identity and receipt texts, edited in the dialog's working copy as typed
// (nothing is trimmed). The browser's own form check guards the required fields and the e-mail.
import { ImageIcon, Trash2, Upload, X } from 'lucide-react';
import { useRef, type FormEvent } from 'react';
import type { WorkshopSettings } from '../store/types';
import { checkLogoFile, LOGO_ACCEPT, readLogoAsDataUrl } from './logoFile';
import { inputClass, labelClass, sectionClass } from './styles';

export interface IdentityFormProps {
  settings: WorkshopSettings;
  onChange: (fields: Partial<WorkshopSettings>) => void;
  onSubmit: () => void;
}

// Longest texts the receipts and the header can carry; a longer paste is cut by the field.
export const SHORT_TEXT_MAX = 150;
export const LONG_TEXT_MAX = 2000;

type TextField = 'name' | 'slogan' | 'tax_id' | 'phone' | 'email' | 'address';

export function IdentityForm({ settings, onChange, onSubmit }: IdentityFormProps) {
  const fileInput = useRef<HTMLInputElement>(null);
  const logo = settings.logo || settings.logo_url;

  const submit = (event: FormEvent) => {
    event.preventDefault();
    onSubmit();
  };

  const chooseLogo = async (files: FileList | null) => {
    const file = files?.[0];
    if (fileInput.current) fileInput.current.value = '';
    if (!file) return;
    const check = await checkLogoFile(file);
    if ('error' in check) {
      window.alert(check.error);
      return;
    }
    try {
      const dataUrl = await readLogoAsDataUrl(file, check.type);
      onChange({ logo: dataUrl, logo_url: dataUrl });
    } catch (error) {
      console.error('Error al leer el logotipo:', error);
    }
  };
  const removeLogo = () => onChange({ logo: '', logo_url: '' });

  const text = (field: TextField, label: string, options: { required?: boolean; type?: string; mono?: boolean; wide?: boolean } = {}) => (
    <label className={`${labelClass} ${options.wide ? 'sm:col-span-2' : ''}`}>
      {label}
      <input type={options.type ?? 'text'} required={options.required} maxLength={SHORT_TEXT_MAX}
        value={(settings[field] as string | undefined) ?? ''} onChange={(e) => onChange({ [field]: e.target.value })}
        className={`${inputClass} ${options.mono ? 'font-mono' : ''}`} />
    </label>
  );

  return (
    <form id="workshop-identity-form" data-testid="workshop-identity-form" onSubmit={submit} className="space-y-6">
      <section className={sectionClass}>
        <h3 className="mb-4 text-sm font-semibold text-slate-200">Identidad Comercial &amp; Fiscal</h3>
        <div className="mb-4 flex flex-wrap items-center gap-4">
          <div className="relative">
            {logo
              ? (
                <>
                  <img data-testid="settings-logo-preview" src={logo} alt="Logo taller" className="h-20 w-20 rounded-xl border border-slate-700 bg-white object-contain" />
                  <button type="button" title="Eliminar logo" onClick={removeLogo}
                    className="absolute -right-2 -top-2 rounded-full bg-rose-600 p-1 text-white hover:bg-rose-500">
                    <X className="h-3 w-3" aria-hidden="true" />
                  </button>
                </>
              )
              : (
                <div className="flex h-20 w-20 flex-col items-center justify-center rounded-xl border border-dashed border-slate-600 text-xs text-slate-500">
                  <ImageIcon className="mb-1 h-5 w-5" aria-hidden="true" />
                  Sin Logo
                </div>
              )}
          </div>
          <div className="min-w-0 flex-1">
            <h4 className="text-sm font-semibold">Logotipo Personalizado del Taller</h4>
            <p className="mb-2 text-xs text-slate-400">
              Aparecerá en el encabezado de QUINTAVELLORO, comprobantes térmicos y reportes. (PNG, JPG o SVG, máx 2MB)
            </p>
            <div className="flex gap-2">
              <button type="button" onClick={() => fileInput.current?.click()}
                className="flex items-center gap-1.5 rounded-lg bg-slate-700 px-3 py-1.5 text-xs font-medium hover:bg-slate-600">
                <Upload className="h-3.5 w-3.5" aria-hidden="true" /> {logo ? 'Cambiar Logo' : 'Subir Archivo'}
              </button>
              {logo && (
                <button type="button" title="Remover logotipo" onClick={removeLogo}
                  className="rounded-lg bg-rose-600/20 px-2 py-1.5 text-rose-300 hover:bg-rose-600/30">
                  <Trash2 className="h-3.5 w-3.5" aria-hidden="true" />
                </button>
              )}
            </div>
            <input ref={fileInput} type="file" accept={LOGO_ACCEPT} data-testid="logo-file-input" className="hidden"
              onChange={(e) => void chooseLogo(e.target.files)} />
          </div>
        </div>
        <div className="grid gap-3 sm:grid-cols-2">
          {text('name', 'Nombre Comercial del Taller *', { required: true })}
          {text('slogan', 'Slogan o Especialidad')}
          {text('tax_id', 'Identificación Fiscal (RUT / RFC / CIF / NIF)', { mono: true })}
          {text('phone', 'Teléfono de Contacto', { required: true })}
          {text('email', 'Correo Electrónico', { required: true, type: 'email' })}
          <div className={labelClass}>
            <label htmlFor="settings-currency-symbol">Moneda del Sistema</label>
            <div className="flex gap-2">
              <input id="settings-currency-symbol" aria-label="Moneda del Sistema" maxLength={8} value={settings.currency_symbol ?? ''}
                onChange={(e) => onChange({ currency_symbol: e.target.value })} className={`${inputClass} w-20`} />
              <input aria-label="Código de moneda" placeholder="USD" maxLength={8} value={settings.currency_code ?? ''}
                onChange={(e) => onChange({ currency_code: e.target.value })} className={`${inputClass} uppercase`} />
            </div>
          </div>
          {text('address', 'Dirección Física del Taller', { wide: true })}
        </div>
      </section>
      <section className={sectionClass}>
        <h3 className="mb-4 text-sm font-semibold text-slate-200">Términos del Comprobante &amp; Cláusulas Legales</h3>
        <div className="grid gap-3">
          <div className={labelClass}>
            <label htmlFor="settings-receipt-disclaimer">Aviso Legal / Condiciones de Recepción en Comprobante Térmico</label>
            <textarea id="settings-receipt-disclaimer" rows={2} maxLength={LONG_TEXT_MAX} value={settings.receipt_disclaimer ?? ''}
              onChange={(e) => onChange({ receipt_disclaimer: e.target.value })} className={inputClass} />
          </div>
          <div className={labelClass}>
            <label htmlFor="settings-warranty-terms">Términos y Cobertura de Garantía Técnica</label>
            <textarea id="settings-warranty-terms" rows={2} maxLength={LONG_TEXT_MAX} value={settings.warranty_terms ?? ''}
              onChange={(e) => onChange({ warranty_terms: e.target.value })} className={inputClass} />
          </div>
        </div>
      </section>
    </form>
  );
}
