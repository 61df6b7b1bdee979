// The provider's remote services listed in the remote-services dialog.
import { Cpu, GraduationCap, MonitorCog, ShieldCheck, type LucideIcon } from 'lucide-react';

export interface RemoteService {
  id: string;
  title: string;
  description: string;
  icon: LucideIcon;
  inquiryText: string;
}

export const REMOTE_SERVICES: readonly RemoteService[] = [
  {
    id: 'software-unlock',
    title: 'Software y Flasheo Remoto',
    description: 'Actualización de firmware, reinstalación de sistema y recuperación de equipos que no inician.',
    icon: MonitorCog,
    inquiryText: 'Hola, quiero consultar por el servicio remoto de software y flasheo.',
  },
  {
    id: 'board-diagnosis',
    title: 'Asesoría en Microelectrónica',
    description: 'Acompañamiento en diagnóstico de placas, esquemáticos y mediciones para reparaciones complejas.',
    icon: Cpu,
    inquiryText: 'Hola, necesito asesoría remota en diagnóstico de placas y microelectrónica.',
  },
  {
    id: 'workshop-setup',
    title: 'Instalación y Configuración del Sistema',
    description: 'Puesta en marcha de QUINTAVELLORO, impresoras térmicas y copias de seguridad en tu taller.',
    icon: ShieldCheck,
    inquiryText: 'Hola, quiero ayuda para instalar y configurar QUINTAVELLORO en mi taller.',
  },
  {
    id: 'training',
    title: 'Capacitación para Técnicos',
    description: 'Sesiones prácticas en línea para tu equipo sobre reparación y uso del software.',
    icon: GraduationCap,
    inquiryText: 'Hola, me interesa la capacitación remota para técnicos.',
  },
];
