// The one top-level component: boots the interface, draws header, tabs and the current screen,
// and lays the open dialog, the lock screen and the setup wizard over them in a fixed order.
import { Suspense, useCallback, useEffect, useState, type ReactNode } from 'react';
import { CashClosingDialog } from '../till/CashClosingDialog';
import { Dashboard } from '../dashboard/Dashboard';
import { InitialSetupWizard } from '../lock/InitialSetupWizard';
import { PinLockScreen } from '../lock/PinLockScreen';
import { isInitialSetupNeeded } from '../lock/pinSecurity';
import { PRINT_PROMPT_DOCUMENT_TYPE, PRINT_PROMPT_TITLE, printPromptDetails, printPromptIdentifier } from '../printing/printPrompt';
import { PrintPromptDialog } from '../printing/PrintPromptDialog';
import { defaultSettingsRow } from '../store/defaults';
import { ScreenReachable } from '../shared/screenReachable';
import { orderListSource } from '../orders/orderListSource';
import { readOrderCustomer } from '../store/reads';
import type { Device, SettingsTab, UserRole, WorkOrder, WorkshopSettings } from '../store/types';
import { AppHeader } from './AppHeader';
import { SettingsErrorScreen, SettingsLoadingScreen } from './BootScreens';
import { DialogLayer } from './DialogLayer';
import {
  CounterSales, DeviceCatalogBrowser, GlobalSearchDialog, InventoryScreen, ServiceSheetA4, ThermalTicketPreview, WorkOrderForm,
  WorkOrderList, WorkshopSettingsModal, fetchLaterScreens,
} from './laterScreens';
import { finishCatalogLoad, loadErrorMessage, takeWorkshopSettingsLoad } from './loadWorkshopSettings';
import { liesOverLock, visibleDialog, type OpenDialog } from './openDialog';
import { RemoteServicesModal } from './RemoteServicesModal';
import type { AppScreen } from './screens';
import { ScreenTabs } from './ScreenTabs';
import { SyncToastBanner } from './SyncToastBanner';
import { useManualSync, useSyncStatus } from './useManualSync';
import { useSearchShortcut } from './useSearchShortcut';
import { useTheme } from './useTheme';

export function AppRoot() {
  const { isDark, toggleTheme } = useTheme();
  useSyncStatus();
  const { toast, runManualSync } = useManualSync();

  const [screen, setScreen] = useState<AppScreen>('DASHBOARD');
  const [settings, setSettings] = useState<WorkshopSettings>(defaultSettingsRow);
  const [loaded, setLoaded] = useState(false);
  const [loadError, setLoadError] = useState<string | null>(null);
  const [locked, setLocked] = useState(false);
  const [role, setRole] = useState<UserRole>('ADMIN');

  const [dialog, setDialog] = useState<OpenDialog | null>(null);
  // Counts the restores of a backup: the current screen is drawn anew from the restored database.
  const [restores, setRestores] = useState(0);

  const failLoad = useCallback((error: unknown) => {
    console.error('[Settings] Error al consultar la base de datos local:', error);
    setLoaded(false);
    setLoadError(loadErrorMessage(error));
  }, []);

  const loadSettings = useCallback(async () => {
    setLoadError(null);
    setLoaded(false);
    try {
      const { settings: row, startLocked } = await takeWorkshopSettingsLoad();
      setSettings(row);
      setLoaded(true);
      if (startLocked) setLocked(true);
      else {
        setLocked(false);
        setRole('ADMIN');
      }
    } catch (error) {
      failLoad(error);
    }
  }, [failLoad]);

  useEffect(() => {
    void loadSettings();
  }, [loadSettings]);

  useSearchShortcut(loaded && !locked && !isInitialSetupNeeded(settings) && dialog === null,
    () => setDialog({ kind: 'GLOBAL_SEARCH' }));

  // The catalogue's first load, the later screens' chunks and the order list's newest rows wait until
  // the first screen is on screen.
  useEffect(() => {
    if (!loaded) return;
    let timer = 0;
    const frame = requestAnimationFrame(() => {
      timer = window.setTimeout(() => {
        finishCatalogLoad().catch(failLoad);
        fetchLaterScreens();
        void orderListSource.warm();
      }, 0);
    });
    return () => {
      cancelAnimationFrame(frame);
      clearTimeout(timer);
    };
  }, [loaded, failLoad]);

  if (!loaded) {
    return loadError !== null
      ? <SettingsErrorScreen message={loadError} onRetry={() => void loadSettings()} />
      : <SettingsLoadingScreen />;
  }

  const setupNeeded = isInitialSetupNeeded(settings);
  const shown = visibleDialog(dialog, role);
  const closeDialog = () => setDialog(null);
  const openForm = (order: WorkOrder | null, device: Device | null) => setDialog({ kind: 'ORDER_FORM', order, device });
  const onOrderSaved = (order: WorkOrder, askPrint?: boolean) =>
    setDialog((askPrint ?? true) ? { kind: 'PRINT_PROMPT', order } : null);
  const openTicket = async (order: WorkOrder) =>
    setDialog({ kind: 'TICKET_PREVIEW', order, customer: await readOrderCustomer(order) });
  const openSheet = async (order: WorkOrder) =>
    setDialog({ kind: 'SERVICE_SHEET', order, customer: await readOrderCustomer(order) });
  const openSettings = (tab: SettingsTab) => setDialog({ kind: 'WORKSHOP_SETTINGS', tab });

  const renderScreen = () => {
    switch (screen) {
      case 'DASHBOARD':
        return <Dashboard settings={settings} userRole={role} onNavigateToOrders={() => setScreen('ORDERS')}
          onNavigateToInventory={() => setScreen('INVENTORY')} onOpenOrder={(order) => openForm(order, null)} />;
      case 'ORDERS':
        return <WorkOrderList settings={settings} onOpenNewOrder={() => openForm(null, null)} onEditOrder={(order) => openForm(order, null)}
          onPrintThermal={(order) => void openTicket(order)} onPrintSheet={(order) => void openSheet(order)} />;
      case 'CATALOG':
        return <DeviceCatalogBrowser onSelectForOrder={(device) => openForm(null, device)} />;
      case 'POS':
        return <CounterSales settings={settings} userRole={role} />;
      case 'INVENTORY':
        return <InventoryScreen settings={settings} userRole={role} />;
    }
  };

  const renderDialog = (open: OpenDialog): ReactNode => {
    switch (open.kind) {
      case 'ORDER_FORM':
        return <WorkOrderForm initialOrder={open.order} preselectedDevice={open.device} onClose={closeDialog} onSaved={onOrderSaved}
          currencySymbol={settings.currency_symbol} />;
      case 'PRINT_PROMPT':
        return (
          <PrintPromptDialog
            isOpen
            title={PRINT_PROMPT_TITLE}
            documentType={PRINT_PROMPT_DOCUMENT_TYPE}
            documentIdentifier={printPromptIdentifier(open.order)}
            details={printPromptDetails(open.order, settings)}
            onConfirmPrint={() => {
              closeDialog();
              void openTicket(open.order);
            }}
            onSkip={closeDialog}
          />
        );
      case 'TICKET_PREVIEW':
        return <ThermalTicketPreview order={open.order} settings={settings} customer={open.customer} onClose={closeDialog} />;
      case 'SERVICE_SHEET':
        return <ServiceSheetA4 order={open.order} settings={settings} customer={open.customer} onClose={closeDialog} />;
      case 'GLOBAL_SEARCH':
        return (
          <GlobalSearchDialog
            isOpen
            // A pick opens its form first and then closes the search: that close leaves the form open.
            onClose={() => setDialog((current) => (current?.kind === 'GLOBAL_SEARCH' ? null : current))}
            onSelectOrder={(order) => openForm(order, null)}
            onSelectCustomer={closeDialog}
            onSelectPart={closeDialog}
            onSelectDevice={(device) => openForm(null, device)}
            currencySymbol={settings.currency_symbol}
          />
        );
      case 'WORKSHOP_SETTINGS':
        return <WorkshopSettingsModal settings={settings} initialTab={open.tab} onClose={closeDialog} onSaved={setSettings}
          onDataReplaced={() => setRestores((count) => count + 1)} />;
      case 'CASH_CLOSING':
        return <CashClosingDialog settings={settings} onClose={closeDialog} />;
      case 'REMOTE_SERVICES':
        return <RemoteServicesModal onClose={closeDialog} />;
    }
  };
  const dialogLayer = shown && <DialogLayer><Suspense fallback={null}>{renderDialog(shown)}</Suspense></DialogLayer>;
  const overLock = shown !== null && liesOverLock(shown.kind);

  return (
    <div className={`min-h-screen ${isDark ? 'bg-graphite-950 text-slate-100' : 'bg-slate-100 text-slate-900'}`}>
      {/* What the lock screen or the setup wizard covers is out of reach of the keyboard too. */}
      <div inert={locked || setupNeeded}>
        {/* So is the interface beneath an open dialog, as it is for the pointer behind the dialog's backdrop. */}
        <div inert={shown !== null}>
          {/* Header and tab row stay at the top together, so the tabs never slide under the header. */}
          <div className="sticky top-0 z-30 print:static">
          <AppHeader
            settings={settings}
            userRole={role}
            isDark={isDark}
            onOpenRemoteServices={() => setDialog({ kind: 'REMOTE_SERVICES' })}
            onOpenSearch={() => setDialog({ kind: 'GLOBAL_SEARCH' })}
            onManualSync={() => void runManualSync()}
            onNewOrder={() => openForm(null, null)}
            onOpenTechnicians={() => openSettings('TECHNICIANS')}
            onOpenPrinter={() => openSettings('PRINTER')}
            onOpenCashClosing={() => setDialog({ kind: 'CASH_CLOSING' })}
            onToggleTheme={toggleTheme}
            onOpenSettings={() => openSettings('WORKSHOP')}
            onLock={() => setLocked(true)}
          />
          <ScreenTabs current={screen} onSelect={setScreen} isDark={isDark} />
          </div>
          {toast && <SyncToastBanner toast={toast} />}
          <main className="mx-auto max-w-7xl p-4 print:max-w-none print:p-0">
            <ScreenReachable.Provider value={!locked && !setupNeeded && shown === null}>
              <Suspense key={restores} fallback={null}>{renderScreen()}</Suspense>
            </ScreenReachable.Provider>
          </main>
        </div>

        {!overLock && dialogLayer}
      </div>
      {locked && (
        <DialogLayer inert={setupNeeded}>
          <PinLockScreen settings={settings} onUnlock={(accepted) => {
            setRole(accepted);
            setLocked(false);
          }} />
        </DialogLayer>
      )}
      {setupNeeded && (
        <DialogLayer>
          <InitialSetupWizard settings={settings} onCompleted={(row) => {
            setSettings(row);
            setLocked(false);
            setRole('ADMIN');
          }} />
        </DialogLayer>
      )}
      {overLock && dialogLayer}
    </div>
  );
}
