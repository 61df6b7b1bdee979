// The header: workshop identity, support, role, search, new order and the action buttons.
// The technicians, printer, cash-closing and settings buttons are offered to the administrator only.
import { Calculator, Lock, Moon, Plus, Printer, RefreshCw, Search, Settings, Sun, Users } from 'lucide-react';
import type { ReactNode } from 'react';
import type { UserRole, WorkshopSettings } from '../store/types';
import { SupportMenu } from './SupportMenu';

export interface AppHeaderProps {
  settings: WorkshopSettings;
  userRole: UserRole;
  isDark: boolean;
  onOpenRemoteServices: () => void;
  onOpenSearch: () => void;
  onManualSync: () => void;
  onNewOrder: () => void;
  onOpenTechnicians: () => void;
  onOpenPrinter: () => void;
  onOpenCashClosing: () => void;
  onToggleTheme: () => void;
  onOpenSettings: () => void;
  onLock: () => void;
}

function IconButton({ testId, title, onClick, children }: { testId: string; title: string; onClick: () => void; children: ReactNode }) {
  return (
    <button type="button" data-testid={testId} title={title} aria-label={title} onClick={onClick}
      className="rounded-lg p-2 text-slate-400 transition hover:bg-slate-500/15 hover:text-blue-400">
      {children}
    </button>
  );
}

export function AppHeader(props: AppHeaderProps) {
  const { settings, userRole, isDark } = props;
  const isAdmin = userRole === 'ADMIN';
  const logo = settings.logo || settings.logo_url;
  const icon = 'h-5 w-5';

  return (
    <header className={`flex items-center gap-2 px-4 py-2.5 print:hidden xl:gap-3 ${
      isDark ? 'bg-graphite-900 text-slate-100' : 'border-b border-slate-200 bg-white text-slate-900 shadow-sm'}`}>
      <div className="flex shrink-0 items-center gap-2">
        {logo
          ? <img data-testid="workshop-header-logo" src={logo} alt={settings.name} className="h-9 w-9 rounded-lg object-contain" />
          : <div data-testid="workshop-header-logo" role="img" aria-label={settings.name}
              className="flex h-9 w-9 items-center justify-center rounded-lg bg-gradient-to-br from-blue-600 to-emerald-500 text-sm font-black text-white">QV</div>}
        <span className="hidden font-bold tracking-wide sm:inline">QUINTAVELLORO</span>
        <span className="rounded bg-blue-600 px-1 py-0.5 text-[9px] font-bold text-white">PRO</span>
      </div>

      <SupportMenu onOpenRemoteServices={props.onOpenRemoteServices} />

      <span data-testid="user-role-badge"
        className={`shrink-0 rounded-full px-2 py-0.5 text-[11px] font-bold ${isAdmin
          ? `bg-blue-500/20 ${isDark ? 'text-blue-400' : 'text-blue-700'}`
          : `bg-emerald-500/20 ${isDark ? 'text-emerald-400' : 'text-emerald-800'}`}`}>
        {isAdmin ? 'ADMIN' : 'TÉCNICO'}
      </span>

      {/* The name and the search field share what the other controls leave, so both always show part. */}
      <span className="min-w-16 flex-1 truncate text-sm font-medium text-slate-400" title={settings.name}>{settings.name}</span>

      <button type="button" onClick={props.onOpenSearch}
        className={`flex min-w-0 max-w-72 flex-[2] items-center gap-2 rounded-lg border px-3 py-1.5 text-left text-sm text-slate-400 ${
          isDark ? 'border-slate-700 bg-graphite-950' : 'border-slate-300 bg-slate-50'}`}>
        <Search className="h-4 w-4 shrink-0" aria-hidden="true" />
        <span className="flex-1 truncate">Buscar OT, cliente, DNI...</span>
        <kbd className="hidden rounded border border-slate-600 px-1 font-mono text-[10px] xl:inline">Ctrl+K</kbd>
      </button>

      <button type="button" data-testid="sync-pill-btn" hidden aria-hidden="true" tabIndex={-1} onClick={props.onManualSync}>
        <RefreshCw className="h-4 w-4" aria-hidden="true" />
      </button>

      <button type="button" onClick={props.onNewOrder}
        className="flex shrink-0 items-center gap-1.5 rounded-lg bg-blue-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-blue-500">
        <Plus className="h-4 w-4" aria-hidden="true" />
        <span className="hidden md:inline">Recibir Equipo</span>
      </button>

      <div className="flex shrink-0 items-center">
        {isAdmin && (
          <>
            <IconButton testId="header-technicians-btn" title="Gestión de Técnicos" onClick={props.onOpenTechnicians}><Users className={icon} aria-hidden="true" /></IconButton>
            <IconButton testId="header-printer-btn" title="Configurar Impresora Térmica Silenciosa (POS-58 / POS-80)" onClick={props.onOpenPrinter}><Printer className={icon} aria-hidden="true" /></IconButton>
            <IconButton testId="header-closing-btn" title="Cierre de Caja Diario (Arqueo)" onClick={props.onOpenCashClosing}><Calculator className={icon} aria-hidden="true" /></IconButton>
          </>
        )}
        <IconButton testId="theme-toggle-btn" title={isDark ? 'Cambiar a modo Claro' : 'Cambiar a modo Oscuro'} onClick={props.onToggleTheme}>
          {isDark ? <Sun className={icon} aria-hidden="true" /> : <Moon className={icon} aria-hidden="true" />}
        </IconButton>
        {isAdmin && (
          <IconButton testId="header-settings-btn" title="Configuración de taller" onClick={props.onOpenSettings}><Settings className={icon} aria-hidden="true" /></IconButton>
        )}
        <IconButton testId="header-lock-btn" title="Bloquear sesión (Requerir PIN)" onClick={props.onLock}><Lock className={icon} aria-hidden="true" /></IconButton>
      </div>
    </header>
  );
}
