// The intake inspection checklist: twenty components, a click moves each one state further.
import { AlertTriangle, Check, HelpCircle, X } from 'lucide-react';
import type { ReactNode } from 'react';
import type { ChecklistState, DeviceChecklist } from '../store/types';
import { CHECKLIST_ITEMS, countOk, cycleItem, markAllOk } from './checklistItems';

export interface InspectionChecklistProps {
  checklist: DeviceChecklist;
  onChange?: (checklist: DeviceChecklist) => void;
  readOnly?: boolean;
}

const BADGES: Record<string, { text: string; className: string; icon: ReactNode }> = {
  OK: { text: 'OK', className: 'bg-emerald-500/20 text-emerald-300 border-emerald-500/40', icon: <Check size={12} /> },
  DAMAGED: { text: 'DAÑADO', className: 'bg-rose-500/20 text-rose-300 border-rose-500/40', icon: <X size={12} /> },
  NOT_WORKING: { text: 'FALLA', className: 'bg-amber-500/20 text-amber-300 border-amber-500/40', icon: <AlertTriangle size={12} /> },
  NOT_APPLICABLE: { text: 'N/A', className: 'bg-slate-600/30 text-slate-300 border-slate-500/40', icon: null },
};
const UNTESTED = { text: 'S/P', className: 'bg-slate-800 text-slate-400 border-slate-600/40', icon: <HelpCircle size={12} /> };

function badgeFor(state: ChecklistState | undefined) {
  return (state && BADGES[state]) || UNTESTED;
}

export function InspectionChecklist({ checklist, onChange, readOnly = false }: InspectionChecklistProps) {
  const editable = !readOnly && !!onChange;
  return (
    <div className="space-y-3">
      <div className="flex items-center justify-between">
        <h4 className="text-sm font-semibold text-slate-200">
          Checklist de Inspección Técnica Inicial <span className="text-slate-400">({countOk(checklist)}/20 OK)</span>
        </h4>
        {!readOnly && (
          <button type="button" className="rounded bg-emerald-600/20 px-2 py-1 text-xs text-emerald-300 hover:bg-emerald-600/30"
            onClick={() => onChange?.(markAllOk(checklist))}>
            Marcar Todos OK
          </button>
        )}
      </div>
      <div className="grid grid-cols-2 gap-2 sm:grid-cols-4 md:grid-cols-5">
        {CHECKLIST_ITEMS.map((item) => {
          const badge = badgeFor(checklist[item.key]);
          return (
            <button
              key={item.key}
              type="button"
              data-testid={`checklist-item-${item.key}`}
              title={item.group}
              disabled={!editable}
              onClick={() => editable && onChange?.(cycleItem(checklist, item.key))}
              className="flex flex-col items-start gap-1 rounded-lg border border-slate-700 bg-slate-900 p-2 text-left text-xs text-slate-200 enabled:hover:border-sky-500"
            >
              <span>{item.label}</span>
              <span className={`inline-flex items-center gap-1 rounded border px-1.5 py-0.5 text-[10px] font-bold ${badge.className}`}>
                {badge.icon}
                {badge.text}
              </span>
            </button>
          );
        })}
      </div>
      {!readOnly && (
        <p className="text-xs text-slate-400">
          Haz clic en cada componente para alternar: {['OK', 'Dañado', 'Falla', 'N/A'].join(' ➔ ')}
        </p>
      )}
    </div>
  );
}
