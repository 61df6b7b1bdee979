// The head row of a dialog's card: an optional icon, the title with an optional line above and below
// it, the dialog's own buttons (if any), and the close button at the far end. The row's padding and
// border are the dialog's, since each card lays out its head differently.
import { X, type LucideIcon } from 'lucide-react';
import type { ReactNode } from 'react';

/** How the close button looks: a small grey cross, or a larger one that lights up under the pointer. */
const CLOSE_LOOKS = {
  plain: { className: 'rounded p-1 text-slate-400 hover:bg-slate-800', iconSize: 18 },
  large: { className: 'rounded p-1 text-slate-400 hover:bg-slate-800', iconSize: 20 },
  framed: { className: 'rounded-lg p-1.5 text-slate-400 hover:bg-slate-800 hover:text-white', iconSize: 20 },
} as const;

export type DialogCloseLook = keyof typeof CLOSE_LOOKS;

export interface DialogHeadProps {
  title: ReactNode;
  onClose: () => void;
  /** Id of the title, for the card's `aria-labelledby`. */
  titleId?: string;
  titleTestId?: string;
  titleClassName?: string;
  icon?: ReactNode;
  /** A line above the title. */
  overline?: ReactNode;
  subtitle?: ReactNode;
  subtitleClassName?: string;
  /** The dialog's own buttons, placed before the close button. */
  extra?: ReactNode;
  closeTitle?: string;
  closeTestId?: string;
  closeLook?: DialogCloseLook;
  /** How the row lines up its parts and the dialog's own padding, border and gaps. */
  className?: string;
}

export function DialogHead({
  title, onClose, titleId, titleTestId, titleClassName = 'text-lg font-bold', icon, overline, subtitle,
  subtitleClassName = 'text-xs text-slate-400', extra, closeTitle = 'Cerrar', closeTestId, closeLook = 'plain',
  className = 'items-start gap-3',
}: DialogHeadProps) {
  const close = CLOSE_LOOKS[closeLook];
  const closeButton = (
    <button type="button" data-testid={closeTestId} title={closeTitle} aria-label={closeTitle} onClick={onClose}
      className={close.className}>
      <X size={close.iconSize} aria-hidden="true" />
    </button>
  );
  return (
    <header className={`flex ${className}`}>
      {icon}
      <div className="min-w-0 flex-1">
        {overline}
        <h2 id={titleId} data-testid={titleTestId} className={titleClassName}>{title}</h2>
        {subtitle && <p className={subtitleClassName}>{subtitle}</p>}
      </div>
      {extra ? <div className="flex items-center gap-2">{extra}{closeButton}</div> : closeButton}
    </header>
  );
}

/** The icon on a coloured tile that the workshop's own panels show at the head of their card. */
export function DialogIconBadge({ icon: Icon }: { icon: LucideIcon }) {
  return (
    <div className="rounded-xl bg-gradient-to-br from-blue-600 to-emerald-500 p-2.5">
      <Icon className="h-5 w-5 text-white" aria-hidden="true" />
    </div>
  );
}
