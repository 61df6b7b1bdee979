// The administrator's settings dialog. Every tab edits one working copy of the settings row,
// so an edit made on one tab stays while the user moves to another and is written by the next
// save of any tab. Closing without saving drops the copy.
import { Settings } from 'lucide-react';
import { useRef, useState } from 'react';
import { readSettingsRow } from '../store/reads';
import type { SettingsTab, WorkshopSettings } from '../store/types';
import { AccessControlSection } from './AccessControlSection';
import { BackupRestorePanel } from './BackupRestorePanel';
import { IdentityForm } from './IdentityForm';
import { applyPinEdits, pinEditsProblem, type PinEdits } from './pinFields';
import { PrinterSettingsPanel } from './PrinterSettingsPanel';
import { firstTab, SETTINGS_TABS } from './settingsTabs';
import { writeSettingsRow } from './settingsWrite';
import { primaryButton, secondaryButton } from './styles';
import { TechnicianManager } from './TechnicianManager';
import { UpdatesPanel } from './UpdatesPanel';
import { DialogShell } from '../shared/DialogShell';
import { DialogHead, DialogIconBadge } from '../shared/DialogHead';

export interface WorkshopSettingsModalProps {
  settings: WorkshopSettings;
  initialTab?: SettingsTab;
  onClose: () => void;
  onSaved: (settings: WorkshopSettings) => void;
  /** A restore replaced the database's contents: what the screens show is out of date. */
  onDataReplaced?: () => void;
}

export function WorkshopSettingsModal({ settings, initialTab, onClose, onSaved, onDataReplaced }: WorkshopSettingsModalProps) {
  const [tab, setTab] = useState<SettingsTab>(() => firstTab(initialTab));
  const [copy, setCopyState] = useState<WorkshopSettings>(() => ({ ...settings }));
  const [pinEdits, setPinEditsState] = useState<PinEdits>({});
  const [saveError, setSaveError] = useState<string | null>(null);
  const [saving, setSaving] = useState(false);
  // Async handlers read the latest copy and PIN fields, not those of the render that started them.
  const copyRef = useRef(copy);
  const pinEditsRef = useRef(pinEdits);
  const setCopy = (row: WorkshopSettings) => {
    copyRef.current = row;
    setCopyState(row);
  };
  const setPinEdits = (edits: PinEdits) => {
    pinEditsRef.current = edits;
    setPinEditsState(edits);
  };

  /** Makes a written row the copy and hands it to the frame. */
  const takeRow = (row: WorkshopSettings) => {
    setCopy(row);
    onSaved(row);
  };

  /** Writes a row built from the copy, with the typed PINs hashed; answers the row written. */
  const persist = async (row: WorkshopSettings, queued = true): Promise<WorkshopSettings> => {
    const written = await applyPinEdits(row, pinEditsRef.current);
    await writeSettingsRow(written, { queued });
    setPinEdits({});
    return written;
  };

  const saveAndClose = async () => {
    setSaveError(null);
    const problem = pinEditsProblem(pinEditsRef.current);
    if (problem) {
      setSaveError(problem);
      return;
    }
    setSaving(true);
    try {
      const written = await persist(copyRef.current);
      onSaved(written);
      onClose();
    } catch (error) {
      console.error('Error al guardar la configuración del taller:', error);
      setSaveError((error instanceof Error && error.message) || 'Error al guardar la configuración del taller.');
      setSaving(false);
    }
  };

  /** The updates tab's preferences are written at once, without a queue entry. */
  const changeAtOnce = (fields: Partial<WorkshopSettings>) => {
    const next = { ...copyRef.current, ...fields };
    setCopy(next);
    void (async () => {
      // Typed PINs that cannot be stored stay typed; the preference is written without them.
      const row = await applyPinEdits(next, pinEditsRef.current).catch(() => next);
      if (row !== next) setPinEdits({});
      writeSettingsRow(row, { queued: false }).catch((error) => console.error('Error al guardar preferencias de actualización:', error));
      takeRow(row);
    })();
  };

  const reloadAfterRestore = async () => {
    onDataReplaced?.();
    const row = await readSettingsRow();
    if (row) takeRow(row);
  };

  const mergeFields = (fields: Partial<WorkshopSettings>) => setCopy({ ...copyRef.current, ...fields });

  const saveBar = (label: string) => (
    <div className="mt-4 flex flex-wrap items-center justify-end gap-3 border-t border-slate-800 pt-4">
      {saveError && <p data-testid="settings-save-error" role="alert" className="mr-auto text-sm text-rose-300">{saveError}</p>}
      <button type="button" onClick={onClose} className={secondaryButton}>Cancelar</button>
      {label === 'identity'
        ? <button type="submit" form="workshop-identity-form" data-testid="save-settings-btn" disabled={saving} className={primaryButton}>Guardar Configuración</button>
        : <button type="button" data-testid="save-printer-settings-btn" disabled={saving} onClick={() => void saveAndClose()} className={primaryButton}>
            Guardar Configuración de Impresora
          </button>}
    </div>
  );

  const content = () => {
    switch (tab) {
      case 'TECHNICIANS':
        return <TechnicianManager settings={copy} onSaved={takeRow} saveRow={(row) => persist(row)} />;
      case 'PRINTER':
        return (
          <>
            <PrinterSettingsPanel settings={copy} onChange={mergeFields} />
            {saveBar('printer')}
          </>
        );
      case 'BACKUP':
        return <BackupRestorePanel onRestoreComplete={() => void reloadAfterRestore()} />;
      case 'UPDATES':
        return <UpdatesPanel settings={copy} onChange={changeAtOnce} />;
      default:
        return (
          <div className="space-y-6">
            <AccessControlSection settings={copy} pinEdits={pinEdits} onPinEdits={setPinEdits} onCopyChange={setCopy}
              saveRow={(row) => persist(row)} onSaved={takeRow} />
            <IdentityForm settings={copy} onChange={mergeFields} onSubmit={() => void saveAndClose()} />
            {saveBar('identity')}
          </div>
        );
    }
  };

  return (
    <DialogShell layerTestId="workshop-settings-modal" aria-labelledby="workshop-settings-title" fill
      cardClassName="flex max-w-5xl flex-col overflow-hidden">
      <DialogHead title="Configuración del Taller QUINTAVELLORO" titleId="workshop-settings-title" onClose={onClose}
        closeTestId="close-settings-btn" closeLook="framed" className="items-start gap-3 border-b border-slate-800 p-5"
        icon={<DialogIconBadge icon={Settings} />} titleClassName="text-lg font-semibold"
        subtitle="Personaliza la identidad visual, datos fiscales y comprobantes" subtitleClassName="text-sm text-slate-400" />
      <nav className="flex flex-wrap gap-1 border-b border-slate-800 px-5 pt-3" role="tablist">
        {SETTINGS_TABS.map((info) => (
          <button key={info.tab} type="button" role="tab" aria-selected={tab === info.tab} data-testid={info.testId}
            onClick={() => setTab(info.tab)}
            className={`rounded-t-lg px-3 py-2 text-sm font-medium ${tab === info.tab
              ? 'border-b-2 border-blue-500 bg-slate-800/70 text-white' : 'text-slate-400 hover:text-slate-200'}`}>
            {info.label}
          </button>
        ))}
      </nav>
      <div className="flex-1 overflow-y-auto p-5">{content()}</div>
    </DialogShell>
  );
}
