// The default screen: repair and money figures for a period, the repair pipeline, stock alerts and
// the latest orders, with links into the order list, the inventory and an order's form. Its data
// is read once per session and kept current in memory (dashboardSource).
import { AlertTriangle, ArrowRight, Calculator, Package, TrendingUp, Wallet, Wrench } from 'lucide-react';
import { useEffect, useState, type ReactNode } from 'react';
import type { UserRole, WorkOrder, WorkshopSettings } from '../store/types';
import { CashClosingDialog } from '../till/CashClosingDialog';
import { DASHBOARD_PERIODS, LOADING_VIEW, periodStart, viewOf, type DashboardPeriod, type DashboardView } from './dashboardFigures';
import { moneyText } from '../shared/money';
import { dashboardSource } from './dashboardSource';

export interface DashboardProps {
  settings: WorkshopSettings;
  userRole?: UserRole;
  onNavigateToOrders: () => void;
  onNavigateToInventory: () => void;
  onOpenOrder: (order: WorkOrder) => void;
}

/** Shown for a figure not known yet. */
const LOADING = '…';

export function Dashboard({ settings, userRole = 'ADMIN', onNavigateToOrders, onNavigateToInventory, onOpenOrder }: DashboardProps) {
  const [period, setPeriod] = useState<DashboardPeriod>('today');
  // The figures shown are those of the period whose data has arrived: first those the indexes give,
  // then every figure once the whole orders are read.
  const [shown, setShown] = useState<{ period: DashboardPeriod; view: DashboardView }>(() => {
    const known = dashboardSource.peek(periodStart(period));
    return { period, view: known ? viewOf(known, periodStart(period)) : LOADING_VIEW };
  });
  const [closingOpen, setClosingOpen] = useState(false);

  useEffect(() => {
    let alive = true;
    const start = periodStart(period);
    const readWhole = () => dashboardSource.read(start).then((data) => {
      if (alive) setShown({ period, view: viewOf(data, start) });
    });
    if (dashboardSource.peek(start)) {
      void readWhole();
    } else {
      // The whole read starts once the early figures are in, so that it does not hold them up.
      void dashboardSource.early(start).then((view) => {
        if (alive && view) setShown({ period, view });
        return readWhole();
      });
    }
    return () => { alive = false; };
  }, [period]);

  const { period: figures, standing } = shown.view;
  const money = (amount: number | null) => (amount === null ? LOADING : moneyText(amount, settings.currency_symbol));

  return (
    <div className="space-y-4" data-testid="dashboard">
      <header className="flex flex-wrap items-start justify-between gap-3">
        <div>
          <h2 className="flex items-center gap-2 text-xl font-bold">
            <span className="h-2.5 w-2.5 animate-pulse rounded-full bg-emerald-500" />Panel de Control Técnico &amp; Financiero
          </h2>
          <p className="text-sm text-slate-400">Métricas precisas en tiempo real: flujo de caja real, tubería de reparación y alertas de stock</p>
        </div>
        <div className="flex flex-wrap items-center gap-2">
          {userRole === 'ADMIN' && (
            <button type="button" data-testid="dashboard-closing-btn" onClick={() => setClosingOpen(true)}
              className="flex items-center gap-1 rounded-lg bg-emerald-600 px-3 py-1.5 text-sm font-semibold text-white hover:bg-emerald-500">
              <Calculator size={16} />Arqueo / Cierre Diario
            </button>
          )}
          <div role="group" className="flex rounded-lg bg-slate-800 p-1">
            {DASHBOARD_PERIODS.map(([id, label]) => (
              <button key={id} type="button" aria-pressed={period === id} onClick={() => setPeriod(id)}
                className={`rounded-md px-3 py-1 text-xs font-semibold ${period === id ? 'bg-sky-600 text-white' : 'text-slate-300 hover:text-white'}`}>
                {label}
              </button>
            ))}
          </div>
        </div>
      </header>

      <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
        <Tile testId="dashboard-income" title="Ingresos Cobrados" value={money(figures.income)} note="Efectivo, tarjetas y transferencias en caja" icon={<Wallet size={18} />} />
        <Tile testId="dashboard-net-profit" title="Ganancia Neta Real" value={money(figures.netProfit)} note="Ingresos cobrados - Repuestos - Gastos" icon={<TrendingUp size={18} />}
          valueClass={figures.netProfit === null ? undefined : figures.netProfit >= 0 ? 'text-sky-300' : 'text-red-400'} />
        <Tile testId="dashboard-balances" title="Saldos en Taller" value={money(standing.workshopBalances)} note="Por cobrar al entregar reparaciones activas" icon={<Wrench size={18} />}
          onClick={onNavigateToOrders} />
        <Tile testId="dashboard-receivables" title="Cuentas por Cobrar" value={money(standing.receivables)} note="De equipos ya entregados a crédito" icon={<AlertTriangle size={18} />}
          onClick={onNavigateToOrders} />
      </div>

      <section className="rounded-2xl border border-slate-700 bg-graphite-900 p-4">
        <div className="mb-3 flex items-center justify-between">
          <h3 className="font-bold">Tubería de Reparaciones Activas en Laboratorio</h3>
          <button type="button" onClick={onNavigateToOrders} className="flex items-center gap-1 text-xs text-sky-300 hover:underline">
            Ver todas las órdenes<ArrowRight size={12} />
          </button>
        </div>
        <div className="grid gap-3 sm:grid-cols-2 lg:grid-cols-4">
          <PipelineTile label={`Recibidas (${shown.period})`} count={figures.received} note="Nuevos ingresos" onClick={onNavigateToOrders} />
          <PipelineTile label="En Diagnóstico / Espera" count={standing.waiting} note="Por presupuestar o desarmar" onClick={onNavigateToOrders} />
          <PipelineTile label="En Reparación" count={standing.inRepair} note="Mesa técnica activa" onClick={onNavigateToOrders} />
          <PipelineTile label="Listos para Entrega" count={standing.ready} note="Notificar cliente" onClick={onNavigateToOrders} />
        </div>
        <p data-testid="dashboard-period-line" className="mt-3 text-xs text-slate-400">
          <span>Equipos entregados durante el periodo: {figures.delivered ?? LOADING}</span>
          <span className="mx-2">·</span>
          <span>Ventas directas mostrador: {money(figures.counterSales)} | Gastos: {money(figures.spending)}</span>
        </p>
      </section>

      <div className="grid gap-4 lg:grid-cols-3">
        <section data-testid="dashboard-stock-alerts" className="rounded-2xl border border-slate-700 bg-graphite-900 p-4">
          <div className="mb-3 flex items-center justify-between">
            <h3 className="flex items-center gap-2 font-bold"><Package size={16} className="text-amber-400" />Alertas de Stock ({standing.stockAlerts?.length ?? LOADING})</h3>
            <button type="button" onClick={onNavigateToInventory} className="text-xs text-sky-300 hover:underline">Ver inventario</button>
          </div>
          {standing.stockAlerts === null ? null : standing.stockAlerts.length === 0 ? (
            <p className="text-sm text-emerald-300">✓ Todos los repuestos tienen existencias óptimas</p>
          ) : (
            <ul className="space-y-2">
              {standing.stockAlerts.slice(0, 4).map((part) => (
                <li key={part.id} className="flex items-center justify-between gap-2 rounded-lg bg-slate-950 px-3 py-2 text-sm">
                  <div className="min-w-0">
                    <p className="truncate font-semibold">{part.name}</p>
                    <p className="text-xs text-slate-500">SKU: {part.sku}</p>
                  </div>
                  <span className="shrink-0 rounded bg-red-500/20 px-2 py-0.5 text-xs font-bold text-red-300">{part.stock} un.</span>
                </li>
              ))}
            </ul>
          )}
          <p className="mt-3 text-[11px] text-slate-500">Reposición preventiva recomendada para pantallas y baterías de alta rotación.</p>
        </section>

        <section className="rounded-2xl border border-slate-700 bg-graphite-900 p-4 lg:col-span-2">
          <h3 className="font-bold">Actividad Reciente del Taller</h3>
          <p className="mb-3 text-xs text-slate-400">Últimos movimientos registrados</p>
          <div data-testid="dashboard-recent-orders" className="grid gap-2 sm:grid-cols-2 xl:grid-cols-3">
            {(standing.recentOrders ?? []).map((order) => (
              <button key={order.id} type="button" onClick={() => onOpenOrder(order)}
                className="rounded-xl border border-slate-800 bg-slate-950 p-3 text-left text-xs hover:border-sky-500">
                <div className="flex items-center justify-between gap-2">
                  <span className="font-mono font-bold text-sky-300">{order.order_number}</span>
                  <span className="rounded bg-slate-800 px-1.5 py-0.5 font-mono text-[10px]">{order.status}</span>
                </div>
                <p className="mt-1 truncate font-semibold">{order.brand} {order.model}</p>
                <p className="truncate text-slate-400">{order.reported_issue}</p>
                <div className="mt-1 flex justify-between">
                  <span>Total: {money(order.total_price)}</span>
                  {(order.remaining_balance ?? 0) > 0
                    ? <span className="text-red-300">Saldo: {money(order.remaining_balance)}</span>
                    : <span className="text-emerald-300">Saldado</span>}
                </div>
              </button>
            ))}
          </div>
        </section>
      </div>

      {userRole === 'ADMIN' && closingOpen && <CashClosingDialog settings={settings} onClose={() => setClosingOpen(false)} />}
    </div>
  );
}

function Tile({ testId, title, value, note, icon, valueClass = 'text-slate-100', onClick }: {
  testId: string; title: string; value: string; note: string; icon: ReactNode; valueClass?: string; onClick?: () => void;
}) {
  const body = (
    <>
      <div className="flex items-center justify-between text-xs font-semibold text-slate-400"><span>{title}</span>{icon}</div>
      <p className={`mt-1 text-2xl font-black ${valueClass}`}>{value}</p>
      <p className="mt-1 text-[11px] text-slate-500">{note}</p>
    </>
  );
  const frame = 'rounded-2xl border border-slate-700 bg-graphite-900 p-4 text-left';
  return onClick
    ? <button type="button" data-testid={testId} onClick={onClick} className={`${frame} hover:border-sky-500`}>{body}</button>
    : <div data-testid={testId} className={frame}>{body}</div>;
}

function PipelineTile({ label, count, note, onClick }: { label: string; count: number | null; note: string; onClick: () => void }) {
  return (
    <button type="button" onClick={onClick} className="rounded-xl border border-slate-800 bg-slate-950 p-3 text-left hover:border-sky-500">
      <p className="text-xs font-semibold text-slate-400">{label}</p>
      <p className="text-2xl font-black">{count ?? LOADING}</p>
      <p className="text-[11px] text-slate-500">{note}</p>
    </button>
  );
}
