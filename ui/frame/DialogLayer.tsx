// One full-window dialog of the root. Every dialog sits in a layer of its own at one shared
// level, above the header, the toast and any level a hosted dialog sets for itself, so the
// order in which the root lists its dialogs alone decides which one lies on top (the lock
// screen over the dialogs before it, the setup wizard over the lock screen).
import type { ReactNode } from 'react';

export function DialogLayer({ children, inert = false }: { children: ReactNode; inert?: boolean }) {
  return <div className="relative z-[80]" inert={inert}>{children}</div>;
}
