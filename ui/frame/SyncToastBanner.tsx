import { AlertTriangle, CheckCircle2, Loader2 } from 'lucide-react';
import type { SyncToast } from './useManualSync';

const LOOK = {
  info: { className: 'bg-blue-600', Icon: Loader2, spin: true },
  success: { className: 'bg-emerald-600', Icon: CheckCircle2, spin: false },
  warning: { className: 'bg-amber-600', Icon: AlertTriangle, spin: false },
} as const;

export function SyncToastBanner({ toast }: { toast: SyncToast }) {
  const { className, Icon, spin } = LOOK[toast.kind];
  return (
    <div data-testid="sync-toast-feedback" role="status"
      className={`fixed right-4 top-20 z-40 flex max-w-sm items-center gap-2 rounded-xl px-4 py-3 text-sm font-medium text-white shadow-xl print:hidden ${className}`}>
      <Icon className={`h-4 w-4 shrink-0 ${spin ? 'animate-spin' : ''}`} aria-hidden="true" />
      <span>{toast.message}</span>
    </div>
  );
}
