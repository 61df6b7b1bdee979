// Placeholder until the intake form lands; the props are the ones the root hands it.
import type { Device, WorkOrder } from '../store/types';

export interface WorkOrderFormProps {
  initialOrder?: WorkOrder | null;
  preselectedDevice?: Device | null;
  onClose: () => void;
  onSaved: (order: WorkOrder, askPrint?: boolean) => void;
}

export function WorkOrderForm({ onClose }: WorkOrderFormProps) {
  return (
    <div className="fixed inset-0 z-50 flex items-center justify-center bg-black/70">
      <div className="rounded-xl bg-graphite-900 p-6 text-slate-100">
        <p>La recepción de equipos todavía no está disponible.</p>
        <button className="mt-4 rounded bg-slate-700 px-3 py-1" onClick={onClose}>Cerrar</button>
      </div>
    </div>
  );
}
