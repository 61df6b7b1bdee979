// The provider's remote services, each with its own prefilled support chat.
import { Globe, MessageCircle, ShieldCheck } from 'lucide-react';
import { REMOTE_SERVICES } from './remoteServices';
import { openSupportChat } from './supportLink';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead, DialogIconBadge } from '../shared/DialogHead';

export interface RemoteServicesModalProps {
  onClose: () => void;
}

export function RemoteServicesModal({ onClose }: RemoteServicesModalProps) {
  return (
    <DialogShell layerTestId="remote-services-modal-overlay" cardClassName="flex max-w-3xl flex-col overflow-hidden">
      <DialogHead onClose={onClose} closeTestId="close-remote-services-btn" closeLook="framed"
        className="items-start gap-3 border-b border-slate-800 p-5" icon={<DialogIconBadge icon={Globe} />}
        titleClassName="flex items-center gap-2 text-lg font-semibold" title={<>
          Servicios Remotos & Soporte Especializado
          <span className="rounded bg-blue-500/20 px-1.5 py-0.5 text-[10px] font-bold text-blue-300">OFICIAL</span>
        </>}
        subtitle="Soluciones avanzadas de laboratorio, software y asesoría para técnicos" subtitleClassName="text-sm text-slate-400" />
      <div className="grid gap-4 overflow-y-auto p-5 md:grid-cols-2">
        {REMOTE_SERVICES.map(({ id, title, description, icon: Icon, inquiryText }) => (
          <article key={id} data-testid={`service-card-${id}`} className="flex flex-col rounded-xl border border-slate-700/70 bg-graphite-950 p-4">
            <div className="mb-2 flex items-center gap-2">
              <Icon className="h-5 w-5 text-blue-400" aria-hidden="true" />
              <h3 className="font-semibold">{title}</h3>
            </div>
            <p className="flex-1 text-sm text-slate-400">{description}</p>
            <button type="button" onClick={() => openSupportChat(inquiryText)}
              className="mt-3 flex items-center justify-center gap-2 rounded-lg bg-emerald-600 px-3 py-2 text-sm font-medium hover:bg-emerald-500">
              <MessageCircle className="h-4 w-4" aria-hidden="true" /> Consultar por WhatsApp
            </button>
          </article>
        ))}
      </div>
      <p className="flex items-start gap-2 px-5 pb-4 text-xs text-slate-400">
        <ShieldCheck className="h-4 w-4 shrink-0 text-emerald-400" aria-hidden="true" />
        La consulta se realiza a través de nuestro canal comercial directo en WhatsApp. No se transmite ningún dato confidencial de tus clientes, IMEI ni órdenes de trabajo locales.
      </p>
      <footer className="flex justify-end border-t border-slate-800 p-4">
        <button type="button" onClick={onClose} className="rounded-lg bg-slate-700 px-4 py-2 text-sm font-medium hover:bg-slate-600">
          Cerrar
        </button>
      </footer>
    </DialogShell>
  );
}
