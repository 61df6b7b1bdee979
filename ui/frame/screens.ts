// The five screens of the tab bar, in tab order.
import { LayoutDashboard, Package, ShoppingCart, Smartphone, Wrench, type LucideIcon } from 'lucide-react';

export type AppScreen = 'DASHBOARD' | 'ORDERS' | 'CATALOG' | 'POS' | 'INVENTORY';

export const APP_SCREENS: readonly { id: AppScreen; label: string; icon: LucideIcon }[] = [
  { id: 'DASHBOARD', label: 'Dashboard', icon: LayoutDashboard },
  { id: 'ORDERS', label: 'Órdenes de Reparación', icon: Wrench },
  { id: 'CATALOG', label: 'Catálogo de Dispositivos', icon: Smartphone },
  { id: 'POS', label: 'Punto de Venta / Caja', icon: ShoppingCart },
  { id: 'INVENTORY', label: 'Repuestos & Stock', icon: Package },
];
