// The intake modal: receive a device into repair, or change a stored order.
import { ClipboardCheck, Smartphone, Wallet, Lock } from 'lucide-react';
import { useEffect, useState, type FormEvent } from 'react';
import type { Customer, Device, WorkOrder } from '../store/types';
import { CustomerSection } from './CustomerSection';
import { DeviceSection } from './DeviceSection';
import { FinanceError, type FinanceProblem } from './financeCheck';
import { FinancesTab } from './FinancesTab';
import { inputClass, sectionTitleClass } from '../shared/formStyles';
import { InspectionChecklist } from './InspectionChecklist';
import { BlankFaultError, saveWorkOrder } from './saveWorkOrder';
import { SignaturePad } from './SignaturePad';
import { UnlockPatternPad } from './UnlockPatternPad';
import { useCollectedOnDelivery } from './useCollectedOnDelivery';
import { useCustomerList } from './useCustomerList';
import { initialDraft, type WorkOrderDraft } from './workOrderDraft';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead } from '../shared/DialogHead';

export interface WorkOrderFormProps {
  initialOrder?: WorkOrder | null;
  preselectedDevice?: Device | null;
  onClose: () => void;
  onSaved: (order: WorkOrder, askPrint?: boolean) => void;
  /** The workshop's currency symbol for the budget tab. */
  currencySymbol?: string;
}

export type WorkOrderFormTab = 'GENERAL' | 'CHECKLIST' | 'SECURITY' | 'FINANCES';

const TABS: { id: WorkOrderFormTab; label: string; icon: typeof Smartphone }[] = [
  { id: 'GENERAL', label: '1. Cliente & Dispositivo', icon: Smartphone },
  { id: 'CHECKLIST', label: '2. Checklist Físico & Accesorios', icon: ClipboardCheck },
  { id: 'SECURITY', label: '3. Patrón / PIN & Firma', icon: Lock },
  { id: 'FINANCES', label: '4. Presupuesto & Abono', icon: Wallet },
];

const ACCESSORIES: { key: 'protective_case' | 'charger' | 'cable' | 'sim_card' | 'memory_card' | 'box'; label: string }[] = [
  { key: 'protective_case', label: 'Funda / Forro' },
  { key: 'charger', label: 'Cargador' },
  { key: 'cable', label: 'Cable USB' },
  { key: 'sim_card', label: 'Tarjeta SIM' },
  { key: 'memory_card', label: 'Memoria SD' },
  { key: 'box', label: 'Caja Original' },
];

const SECURITY_TYPES: { type: WorkOrderDraft['security_type']; label: string }[] = [
  { type: 'NONE', label: 'Sin Clave' },
  { type: 'PIN', label: 'PIN' },
  { type: 'PASSWORD', label: 'PASSWORD' },
  { type: 'PATTERN', label: 'Patrón 3x3' },
];

export function WorkOrderForm({ initialOrder, preselectedDevice, onClose, onSaved, currencySymbol = '$' }: WorkOrderFormProps) {
  const isEdit = !!initialOrder;
  const [draft, setDraft] = useState<WorkOrderDraft>(() => initialDraft(initialOrder, preselectedDevice));
  const customers = useCustomerList();
  const [tab, setTab] = useState<WorkOrderFormTab>('GENERAL');
  const [askPrint, setAskPrint] = useState(true);
  const [saving, setSaving] = useState(false);
  const [saveError, setSaveError] = useState('');
  const [financeProblem, setFinanceProblem] = useState<FinanceProblem | null>(null);
  const collected = useCollectedOnDelivery(initialOrder);

  const update = (changes: Partial<WorkOrderDraft>) => {
    setDraft((d) => ({ ...d, ...changes }));
    // A refused field's message goes once the field is changed.
    if (financeProblem && financeProblem.field in changes) setFinanceProblem(null);
  };

  // A new order starts on the first stored customer once the list has been read.
  useEffect(() => {
    if (customers && customers.length > 0) setDraft((d) => (d.customerId || isEdit ? d : { ...d, customerId: customers[0].id }));
  }, [customers, isEdit]);

  const handleSubmit = async (event: FormEvent) => {
    event.preventDefault();
    if (saving) return;
    setSaveError('');
    setFinanceProblem(null);
    setSaving(true);
    try {
      const order = await saveWorkOrder(draft, initialOrder);
      onSaved(order, askPrint);
    } catch (error) {
      if (error instanceof BlankFaultError) window.alert(error.message);
      else if (error instanceof FinanceError) {
        setFinanceProblem(error.problem);
        setTab('FINANCES');
      } else setSaveError(`No se pudo guardar la orden: ${error instanceof Error ? error.message : String(error)}. Los datos del formulario se conservan; inténtalo de nuevo.`);
    } finally {
      setSaving(false);
    }
  };

  return (
    <DialogShell
      data-testid="work-order-form"
      onSubmit={handleSubmit}
      fill
      cardClassName="flex max-w-5xl flex-col overflow-hidden"
    >
      <DialogHead onClose={onClose} closeLook="large" className="items-start border-b border-slate-800 px-6 py-4"
        title={isEdit ? `Modificar Orden ${initialOrder.order_number}` : 'Recepción de Equipo — Nueva Orden de Servicio'}
        subtitle="Ficha técnica con checklist, patrón de seguridad y comprobante" />

      <nav className="flex gap-1 overflow-x-auto border-b border-slate-800 px-4">
        {TABS.map(({ id, label, icon: Icon }) => (
          <button key={id} type="button" onClick={() => setTab(id)} data-testid={`order-tab-${id}`}
            className={`flex items-center gap-2 whitespace-nowrap border-b-2 px-3 py-2 text-xs font-medium ${tab === id ? 'border-sky-500 text-sky-300' : 'border-transparent text-slate-400 hover:text-slate-200'}`}>
            <Icon size={14} />{label}
          </button>
        ))}
      </nav>

      <div className="flex-1 space-y-6 overflow-y-auto px-6 py-5">
        {tab === 'GENERAL' && (
          <>
            <CustomerSection customers={customers} draft={draft} update={update} />
            <DeviceSection draft={draft} update={update} />
          </>
        )}
        {tab === 'CHECKLIST' && (
          <>
            <InspectionChecklist checklist={draft.checklist} onChange={(checklist) => update({ checklist })} />
            <section className="space-y-2">
              <h3 className={sectionTitleClass}>Accesorios Recibidos en Taller</h3>
              <div className="grid grid-cols-2 gap-2 sm:grid-cols-3">
                {ACCESSORIES.map(({ key, label }) => (
                  <label key={key} className="flex items-center gap-2 rounded-lg border border-slate-700 bg-slate-950 px-3 py-2 text-sm">
                    <input type="checkbox" checked={draft.accessories[key]}
                      onChange={(e) => update({ accessories: { ...draft.accessories, [key]: e.target.checked } })} />
                    {label}
                  </label>
                ))}
              </div>
            </section>
          </>
        )}
        {tab === 'SECURITY' && (
          <div className="grid gap-6 md:grid-cols-2">
            <section className="space-y-3">
              <h3 className={sectionTitleClass}>Clave / Patrón de Desbloqueo</h3>
              <div className="grid grid-cols-4 gap-1">
                {SECURITY_TYPES.map(({ type, label }) => (
                  <button key={type} type="button" onClick={() => update({ security_type: type })}
                    className={`rounded-lg px-2 py-1.5 text-xs font-medium ${draft.security_type === type ? 'bg-sky-600 text-white' : 'bg-slate-800 text-slate-300 hover:bg-slate-700'}`}>
                    {label}
                  </button>
                ))}
              </div>
              {(draft.security_type === 'PIN' || draft.security_type === 'PASSWORD') && (
                <input className={inputClass} value={draft.security_code}
                  placeholder={draft.security_type === 'PIN' ? 'Ej. 1234, 0852' : 'Contraseña alfanumérica'}
                  onChange={(e) => update({ security_code: e.target.value })} />
              )}
              {draft.security_type === 'PATTERN' && (
                <UnlockPatternPad value={draft.security_pattern} onChange={(security_pattern) => update({ security_pattern })} />
              )}
            </section>
            <section className="space-y-3">
              <h3 className={sectionTitleClass}>Firma Digital del Cliente</h3>
              <SignaturePad value={draft.customer_signature} onChange={(customer_signature) => update({ customer_signature })} />
            </section>
          </div>
        )}
        {tab === 'FINANCES' && (
          <FinancesTab draft={draft} update={update} storedOrder={initialOrder} collected={collected}
            currencySymbol={currencySymbol} problem={financeProblem} />
        )}
      </div>

      {saveError && (
        <p role="alert" data-testid="order-save-error" className="mx-6 mb-2 rounded-lg border border-rose-500/40 bg-rose-500/10 px-3 py-2 text-xs text-rose-200">
          {saveError}
        </p>
      )}
      <footer className="flex flex-wrap items-center justify-between gap-3 border-t border-slate-800 px-6 py-4">
        <label className="flex items-center gap-2 text-xs text-slate-300">
          <input type="checkbox" checked={askPrint} onChange={(e) => setAskPrint(e.target.checked)} />
          Preguntar si deseo imprimir ticket térmico al guardar
        </label>
        <div className="flex gap-2">
          <button type="button" className="rounded-lg bg-slate-800 px-4 py-2 text-sm hover:bg-slate-700" onClick={onClose}>Cancelar</button>
          <button type="submit" disabled={saving} className="rounded-lg bg-sky-600 px-4 py-2 text-sm font-semibold text-white hover:bg-sky-500 disabled:opacity-60">
            {isEdit ? 'Actualizar Orden' : 'Registrar e Ingresar Orden'}
          </button>
        </div>
      </footer>
    </DialogShell>
  );
}
