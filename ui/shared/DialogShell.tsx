// The frame every dialog shares: a dark, blurred layer over the whole window and the dialog's card
// on it. The card hangs from a fixed distance below the top of the window, so a message that comes
// or goes, or a tab that shows more or less, changes only how far the card reaches down: its head
// row and close button stay under the pointer. A `fill` card takes the window's height at once and
// never changes size while open. Whatever the card holds (head row, body, buttons) is the dialog's own.
import type { FormEvent, HTMLAttributes, ReactNode } from 'react';

/** Stacking of a layer among the layers a screen or another dialog opens over itself. */
const LEVELS = { base: 'z-50', raised: 'z-[60]', over: 'z-[70]', top: 'z-[90]' } as const;

export type DialogLevel = keyof typeof LEVELS;

export interface DialogShellProps extends Omit<HTMLAttributes<HTMLElement>, 'className' | 'onSubmit'> {
  children: ReactNode;
  /** The card's own classes: its width, padding and how its content is laid out. */
  cardClassName: string;
  /** Classes of the layer beyond the shared ones (a print hook, for instance). */
  layerClassName?: string;
  level?: DialogLevel;
  /** The card takes the window's height while open instead of growing with its content. */
  fill?: boolean;
  /** The card is a form with this submit handler. */
  onSubmit?: (event: FormEvent<HTMLFormElement>) => void;
  /** A click on the layer outside the card. */
  onBackdropClick?: () => void;
  'data-testid'?: string;
  /** A test id of the layer itself, for dialogs known by their whole-window layer. */
  layerTestId?: string;
}

export const DIALOG_LAYER_CLASS =
  'fixed inset-0 flex items-start justify-center bg-black/75 p-4 pt-[max(1rem,6vh)] backdrop-blur-sm';
export const DIALOG_CARD_CLASS = 'w-full rounded-2xl border border-slate-700 bg-graphite-900 text-slate-100 shadow-2xl';

export function DialogShell({
  children, cardClassName, layerClassName = '', level = 'base', fill = false, onSubmit, onBackdropClick, layerTestId, ...cardProps
}: DialogShellProps) {
  const card = `${DIALOG_CARD_CLASS} ${fill ? 'h-full' : 'max-h-full'} ${cardClassName}`;
  const shared = { role: 'dialog', 'aria-modal': true, ...cardProps, className: card };
  return (
    <div data-testid={layerTestId} className={`${DIALOG_LAYER_CLASS} ${LEVELS[level]} ${layerClassName}`} onClick={onBackdropClick}>
      {onSubmit
        ? <form {...shared} onSubmit={onSubmit} onClick={stopAtCard(onBackdropClick)}>{children}</form>
        : <div {...shared} onClick={stopAtCard(onBackdropClick)}>{children}</div>}
    </div>
  );
}

/** A click inside the card is not a click on the layer. */
function stopAtCard(onBackdropClick: (() => void) | undefined) {
  return onBackdropClick ? (event: { stopPropagation: () => void }) => event.stopPropagation() : undefined;
}
