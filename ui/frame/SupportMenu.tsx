// The header's "Soporte" drop-down: a chat with support, or the list of remote services.
import { ChevronDown, ExternalLink, Headset, Sparkles } from 'lucide-react';
import { useEffect, useRef, useState } from 'react';
import { SUPPORT_CONTACT_MESSAGE, openSupportChat } from './supportLink';

export interface SupportMenuProps {
  onOpenRemoteServices: () => void;
}

export function SupportMenu({ onOpenRemoteServices }: SupportMenuProps) {
  const [open, setOpen] = useState(false);
  const menuRef = useRef<HTMLDivElement>(null);

  useEffect(() => {
    if (!open) return;
    const closeOnOutsidePress = (event: MouseEvent) => {
      if (menuRef.current && !menuRef.current.contains(event.target as Node)) setOpen(false);
    };
    document.addEventListener('mousedown', closeOnOutsidePress);
    return () => document.removeEventListener('mousedown', closeOnOutsidePress);
  }, [open]);

  const contactSupport = () => {
    setOpen(false);
    openSupportChat(SUPPORT_CONTACT_MESSAGE);
  };
  const openServices = () => {
    setOpen(false);
    onOpenRemoteServices();
  };

  return (
    <div ref={menuRef} className="relative">
      <button
        type="button"
        data-testid="header-support-btn"
        title="Soporte y Servicios Comerciales"
        aria-expanded={open}
        onClick={() => setOpen((v) => !v)}
        className="flex items-center gap-1.5 rounded-lg border border-slate-600/50 px-2.5 py-1.5 text-xs font-medium hover:bg-slate-500/10"
      >
        <Headset className="h-4 w-4" aria-hidden="true" />
        <span>Soporte</span>
        <ChevronDown className={`h-3 w-3 transition-transform ${open ? 'rotate-180' : ''}`} aria-hidden="true" />
      </button>
      {open && (
        <div
          data-testid="header-support-dropdown"
          className="absolute left-0 top-full z-40 mt-2 w-64 overflow-hidden rounded-xl border border-slate-700 bg-graphite-900 text-slate-100 shadow-2xl"
        >
          <button type="button" data-testid="support-contact-option" onClick={contactSupport}
            className="flex w-full items-start gap-3 px-4 py-3 text-left hover:bg-slate-800">
            <Headset className="mt-0.5 h-4 w-4 text-emerald-400" aria-hidden="true" />
            <span>
              <span className="flex items-center gap-1 text-sm font-medium">
                Contactar soporte <ExternalLink className="h-3 w-3" aria-hidden="true" />
              </span>
              <span className="block text-xs text-slate-400">Atención técnica por WhatsApp</span>
            </span>
          </button>
          <button type="button" data-testid="support-services-option" onClick={openServices}
            className="flex w-full items-start gap-3 border-t border-slate-800 px-4 py-3 text-left hover:bg-slate-800">
            <Sparkles className="mt-0.5 h-4 w-4 text-blue-400" aria-hidden="true" />
            <span>
              <span className="block text-sm font-medium">Servicios remotos</span>
              <span className="block text-xs text-slate-400">Software y asesoría</span>
            </span>
          </button>
        </div>
      )}
    </div>
  );
}
