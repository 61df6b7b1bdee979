// The one top-level component: boots the interface, draws header, tabs and the current screen,
// and lays every dialog over them in a fixed order (later ones on top).
import { useCallback, useEffect, useState } from 'react';
import { WorkOrderForm } from '../orders/WorkOrderForm';
import { PrintPromptDialog } from '../printing/PrintPromptDialog';
import { ThermalTicketPreview } from '../printing/ThermalTicketPreview';
import { offlineDb } from '../store/db';
import { defaultSettingsRow } from '../store/defaults';
import type { Customer, Device, SettingsTab, UserRole, WorkOrder, WorkshopSettings } from '../store/types';
import { AppHeader } from './AppHeader';
import { SettingsErrorScreen, SettingsLoadingScreen } from './BootScreens';
import { DialogLayer } from './DialogLayer';
import { InitialSetupWizard } from './InitialSetupWizard';
import { loadErrorMessage, loadWorkshopSettings } from './loadWorkshopSettings';
import { PinLockScreen } from './PinLockScreen';
import { isInitialSetupNeeded } from './pinSecurity';
import { CashClosingDialog } from './placeholders/CashClosingDialog';
import { CounterSales } from './placeholders/CounterSales';
import { Dashboard } from './placeholders/Dashboard';
import { DeviceCatalogBrowser } from './placeholders/DeviceCatalogBrowser';
import { GlobalSearchDialog } from './placeholders/GlobalSearchDialog';
import { InventoryScreen } from './placeholders/InventoryScreen';
import { ServiceSheetA4 } from './placeholders/ServiceSheetA4';
import { WorkOrderList } from './placeholders/WorkOrderList';
import { WorkshopSettingsModal } from './placeholders/WorkshopSettingsModal';
import { PRINT_PROMPT_DOCUMENT_TYPE, PRINT_PROMPT_TITLE, printPromptDetails, printPromptIdentifier } from './printPrompt';
import { RemoteServicesModal } from './RemoteServicesModal';
import type { AppScreen } from './screens';
import { ScreenTabs } from './ScreenTabs';
import { SyncToastBanner } from './SyncToastBanner';
import { useManualSync, useSyncStatus } from './useManualSync';
import { useTheme } from './useTheme';

interface OrderWithCustomer {
  order: WorkOrder;
  customer: Customer | null;
}

async function withCustomer(order: WorkOrder): Promise<OrderWithCustomer> {
  if (!order.customer_id) return { order, customer: null };
  try {
    return { order, customer: (await offlineDb.customers.get(order.customer_id)) ?? null };
  } catch {
    return { order, customer: null };
  }
}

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

  const [formOpen, setFormOpen] = useState(false);
  const [editingOrder, setEditingOrder] = useState<WorkOrder | null>(null);
  const [preselectedDevice, setPreselectedDevice] = useState<Device | null>(null);
  const [ticket, setTicket] = useState<OrderWithCustomer | null>(null);
  const [sheet, setSheet] = useState<OrderWithCustomer | null>(null);
  const [promptOrder, setPromptOrder] = useState<WorkOrder | null>(null);
  const [searchOpen, setSearchOpen] = useState(false);
  const [settingsOpen, setSettingsOpen] = useState(false);
  const [settingsTab, setSettingsTab] = useState<SettingsTab>('WORKSHOP');
  const [closingOpen, setClosingOpen] = useState(false);
  const [remoteServicesOpen, setRemoteServicesOpen] = useState(false);

  const loadSettings = useCallback(async () => {
    setLoadError(null);
    setLoaded(false);
    try {
      const { settings: row, startLocked } = await loadWorkshopSettings();
      setSettings(row);
      setLoaded(true);
      if (startLocked) setLocked(true);
      else {
        setLocked(false);
        setRole('ADMIN');
      }
    } catch (error) {
      console.error('[Settings] Error al consultar la base de datos local:', error);
      setLoadError(loadErrorMessage(error));
    }
  }, []);

  useEffect(() => {
    void loadSettings();
  }, [loadSettings]);

  if (!loaded) {
    return loadError !== null
      ? <SettingsErrorScreen message={loadError} onRetry={() => void loadSettings()} />
      : <SettingsLoadingScreen />;
  }

  const isAdmin = role === 'ADMIN';
  const setupNeeded = isInitialSetupNeeded(settings);
  const dialogOpen = formOpen || !!promptOrder || !!ticket || !!sheet || searchOpen || (isAdmin && (settingsOpen || closingOpen))
    || remoteServicesOpen;
  const openForm = (order: WorkOrder | null, device: Device | null) => {
    setEditingOrder(order);
    setPreselectedDevice(device);
    setFormOpen(true);
  };
  const closeForm = () => {
    setFormOpen(false);
    setEditingOrder(null);
    setPreselectedDevice(null);
  };
  const onOrderSaved = (order: WorkOrder, askPrint?: boolean) => {
    closeForm();
    if (askPrint ?? true) setPromptOrder(order);
  };
  const openTicket = async (order: WorkOrder) => setTicket(await withCustomer(order));
  const openSheet = async (order: WorkOrder) => setSheet(await withCustomer(order));
  const openSettings = (tab: SettingsTab) => {
    setSettingsTab(tab);
    setSettingsOpen(true);
  };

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

  return (
    <div className={`min-h-screen ${isDark ? 'bg-graphite-950 text-slate-100' : 'bg-slate-100 text-slate-900'}`}>
      {/* What the lock screen or the setup wizard covers is out of reach of the keyboard too. */}
      <div inert={locked || setupNeeded}>
        {/* So is the interface beneath an open dialog, as it is for the pointer behind the dialog's backdrop. */}
        <div inert={dialogOpen}>
          <AppHeader
            settings={settings}
            userRole={role}
            isDark={isDark}
            onOpenRemoteServices={() => setRemoteServicesOpen(true)}
            onOpenSearch={() => setSearchOpen(true)}
            onManualSync={() => void runManualSync()}
            onNewOrder={() => openForm(null, null)}
            onOpenTechnicians={() => openSettings('TECHNICIANS')}
            onOpenPrinter={() => openSettings('PRINTER')}
            onOpenCashClosing={() => setClosingOpen(true)}
            onToggleTheme={toggleTheme}
            onOpenSettings={() => openSettings('WORKSHOP')}
            onLock={() => setLocked(true)}
          />
          <ScreenTabs current={screen} onSelect={setScreen} isDark={isDark} />
          {toast && <SyncToastBanner toast={toast} />}
          <main className="mx-auto max-w-7xl p-4 print:max-w-none print:p-0">{renderScreen()}</main>
        </div>

        {formOpen && (
          <DialogLayer>
            <WorkOrderForm initialOrder={editingOrder} preselectedDevice={preselectedDevice} onClose={closeForm} onSaved={onOrderSaved} />
          </DialogLayer>
        )}
        {promptOrder && (
          <DialogLayer>
            <PrintPromptDialog
              isOpen
              title={PRINT_PROMPT_TITLE}
              documentType={PRINT_PROMPT_DOCUMENT_TYPE}
              documentIdentifier={printPromptIdentifier(promptOrder)}
              details={printPromptDetails(promptOrder, settings)}
              onConfirmPrint={() => {
                const order = promptOrder;
                setPromptOrder(null);
                void openTicket(order);
              }}
              onSkip={() => setPromptOrder(null)}
            />
          </DialogLayer>
        )}
        {ticket && (
          <DialogLayer>
            <ThermalTicketPreview order={ticket.order} settings={settings} customer={ticket.customer} onClose={() => setTicket(null)} />
          </DialogLayer>
        )}
        {sheet && (
          <DialogLayer>
            <ServiceSheetA4 order={sheet.order} settings={settings} customer={sheet.customer} onClose={() => setSheet(null)} />
          </DialogLayer>
        )}
        {searchOpen && (
          <DialogLayer>
            <GlobalSearchDialog
              isOpen
              onClose={() => setSearchOpen(false)}
              onSelectOrder={(order) => {
                openForm(order, null);
                setSearchOpen(false);
              }}
              onSelectCustomer={() => setSearchOpen(false)}
              onSelectPart={() => setSearchOpen(false)}
              onSelectDevice={(device) => {
                openForm(null, device);
                setSearchOpen(false);
              }}
            />
          </DialogLayer>
        )}
        {isAdmin && settingsOpen && (
          <DialogLayer>
            <WorkshopSettingsModal settings={settings} initialTab={settingsTab} onClose={() => setSettingsOpen(false)} onSaved={setSettings} />
          </DialogLayer>
        )}
        {isAdmin && closingOpen && (
          <DialogLayer>
            <CashClosingDialog settings={settings} onClose={() => setClosingOpen(false)} />
          </DialogLayer>
        )}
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
      {remoteServicesOpen && (
        <DialogLayer>
          <RemoteServicesModal onClose={() => setRemoteServicesOpen(false)} />
        </DialogLayer>
      )}
    </div>
  );
}
