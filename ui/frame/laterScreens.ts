// The screens and dialogs that the first screen does not show, each in a chunk of its own: the page
// starts without parsing them, and fetches them all once the first screen is on screen, so that
// opening one later does not wait for it.
import { lazy } from 'react';

const loaders = {
  WorkOrderForm: () => import('../orders/WorkOrderForm').then((m) => ({ default: m.WorkOrderForm })),
  WorkOrderList: () => import('../orders/WorkOrderList').then((m) => ({ default: m.WorkOrderList })),
  DeviceCatalogBrowser: () => import('../orders/DeviceCatalogBrowser').then((m) => ({ default: m.DeviceCatalogBrowser })),
  GlobalSearchDialog: () => import('../orders/GlobalSearchDialog').then((m) => ({ default: m.GlobalSearchDialog })),
  CounterSales: () => import('../till/CounterSales').then((m) => ({ default: m.CounterSales })),
  InventoryScreen: () => import('../inventory/InventoryScreen').then((m) => ({ default: m.InventoryScreen })),
  WorkshopSettingsModal: () => import('../admin/WorkshopSettingsModal').then((m) => ({ default: m.WorkshopSettingsModal })),
  ServiceSheetA4: () => import('../printing/ServiceSheetA4').then((m) => ({ default: m.ServiceSheetA4 })),
  ThermalTicketPreview: () => import('../printing/ThermalTicketPreview').then((m) => ({ default: m.ThermalTicketPreview })),
};

export const WorkOrderForm = lazy(loaders.WorkOrderForm);
export const WorkOrderList = lazy(loaders.WorkOrderList);
export const DeviceCatalogBrowser = lazy(loaders.DeviceCatalogBrowser);
export const GlobalSearchDialog = lazy(loaders.GlobalSearchDialog);
export const CounterSales = lazy(loaders.CounterSales);
export const InventoryScreen = lazy(loaders.InventoryScreen);
export const WorkshopSettingsModal = lazy(loaders.WorkshopSettingsModal);
export const ServiceSheetA4 = lazy(loaders.ServiceSheetA4);
export const ThermalTicketPreview = lazy(loaders.ThermalTicketPreview);

/** Fetches every later screen's chunk (each once; a failed fetch is tried again when the screen opens). */
export function fetchLaterScreens(): void {
  for (const load of Object.values(loaders)) load().catch(() => undefined);
}
