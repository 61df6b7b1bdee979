// The updates panel's logic: the host's updater asked through its events (or a simulated
// answer outside the host), the texts of each outcome, and the three update preferences.
import type { UpdateManifest } from '../host/updater';
import type { WorkshopSettings } from '../store/types';

/** The version the panel shows; whether an update is offered is the host's decision. */
export const FRONTEND_VERSION = '1.0.1';
/** The release manifest the host's updater reads (the same endpoint as the host's setting). */
export const UPDATE_MANIFEST_URL = 'https://updates.quintavelloro.tech/update.json';

export type UpdateCheckState = 'IDLE' | 'UP_TO_DATE' | 'AVAILABLE' | 'ERROR';

export const DEFAULT_RELEASE_NOTES = 'Mejoras de rendimiento y estabilidad en la plataforma.';
export const INSTALL_FAILED = 'Error al descargar o aplicar la actualización.';
export const SIMULATED_ANSWER_MS = 600;

export const upToDateMessage = () =>
  `QUINTAVELLORO está actualizado en la versión más reciente (v${FRONTEND_VERSION}).`;
export const CHECK_FAILED = 'No se pudo comprobar si hay actualizaciones';
/** A failed check says so, with the reason when there is one; it never passes for up to date. */
export const checkFailedMessage = (reason: string | null) => (reason ? `${CHECK_FAILED}: ${reason}` : `${CHECK_FAILED}.`);
export const outsideHostMessage = () =>
  `Tu versión actual (v${FRONTEND_VERSION}) está al día. Canal de distribución: ${new URL(UPDATE_MANIFEST_URL).origin}`;

/** What the panel needs of the host's updater module (ui/host/updater.ts). */
export type UpdaterModule = Pick<typeof import('../host/updater'), 'listen' | 'emit'>;
export type LoadUpdater = () => Promise<UpdaterModule>;
export const loadHostUpdater: LoadUpdater = () => import('../host/updater');

export type CheckAnswer = { kind: 'available'; manifest: UpdateManifest } | { kind: 'none' };

const carriesError = (status: unknown) =>
  typeof status === 'object' && status !== null && (status as { error?: unknown }).error != null;
const statusOf = (status: unknown) =>
  typeof status === 'object' && status !== null ? (status as { status?: unknown }).status : undefined;

/** Asks the host whether an update is offered: the first of an offer, a status with an error
 *  (rejected with that error as it came) or "UPTODATE". No time-out. */
export function askForUpdate(updater: UpdaterModule): Promise<CheckAnswer> {
  return new Promise((resolve, reject) => {
    const offs: Array<() => void> = [];
    let settled = false;
    const finish = (settle: () => void) => {
      if (settled) return;
      settled = true;
      offs.forEach((off) => off());
      settle();
    };
    (async () => {
      offs.push(await updater.listen('update-available', (manifest) => finish(() => resolve({ kind: 'available', manifest }))));
      offs.push(await updater.listen('update-status', (status) => {
        if (carriesError(status)) finish(() => reject(status.error));
        else if (statusOf(status) === 'UPTODATE') finish(() => resolve({ kind: 'none' }));
      }));
      if (settled) offs.forEach((off) => off());
      await updater.emit('update-check');
    })().catch((error: unknown) => finish(() => reject(error)));
  });
}

/** Asks the host to install: resolves on "DONE", rejects with a status's error as it came. */
export function askToInstall(updater: UpdaterModule): Promise<void> {
  return new Promise((resolve, reject) => {
    let off: (() => void) | null = null;
    let settled = false;
    const finish = (settle: () => void) => {
      if (settled) return;
      settled = true;
      off?.();
      settle();
    };
    (async () => {
      off = await updater.listen('update-status', (status) => {
        if (carriesError(status)) finish(() => reject(status.error));
        else if (statusOf(status) === 'DONE') finish(resolve);
      });
      if (settled) off();
      await updater.emit('update-install');
    })().catch((error: unknown) => finish(() => reject(error)));
  });
}

export interface CheckOutcome {
  state: UpdateCheckState;
  message: string | null;
  /** The offered version and its notes, in the state AVAILABLE. */
  offer?: { version: string; notes: string };
}

export interface CheckDependencies {
  inHost: boolean;
  load?: LoadUpdater;
  wait?: (ms: number) => Promise<void>;
}

const sleep = (ms: number) => new Promise<void>((done) => setTimeout(done, ms));

/**
 * Why a check or an install failed: the host's status error (bare text) or an error object's
 * message; null when the failure carries no text.
 */
export function failureReason(error: unknown): string | null {
  if (typeof error === 'string') return error.trim() || null;
  if (typeof error === 'object' && error !== null) {
    const message = (error as { message?: unknown }).message;
    if (typeof message === 'string' && message.trim() !== '') return message.trim();
  }
  return null;
}

/** One check, inside the host or simulated outside it. A failure inside the host ends in ERROR with its reason. */
export async function runCheck({ inHost, load = loadHostUpdater, wait = sleep }: CheckDependencies): Promise<CheckOutcome> {
  if (!inHost) {
    await wait(SIMULATED_ANSWER_MS);
    return { state: 'UP_TO_DATE', message: outsideHostMessage() };
  }
  let answer: CheckAnswer;
  try {
    answer = await askForUpdate(await load());
  } catch (error) {
    return { state: 'ERROR', message: checkFailedMessage(failureReason(error)) };
  }
  if (answer.kind === 'available' && answer.manifest && answer.manifest.version) {
    const body = answer.manifest.body;
    return { state: 'AVAILABLE', message: null, offer: { version: answer.manifest.version, notes: body ? body : DEFAULT_RELEASE_NOTES } };
  }
  return { state: 'UP_TO_DATE', message: upToDateMessage() };
}

/** The message of a failed install: its reason (the host's text or an error's message), else the fixed text. */
export function installFailureMessage(error: unknown): string {
  return failureReason(error) ?? INSTALL_FAILED;
}

/** One install; null once the host reports it done, else the failure's message. */
export async function runInstall(load: LoadUpdater = loadHostUpdater): Promise<string | null> {
  try {
    await askToInstall(await load());
    return null;
  } catch (error) {
    return installFailureMessage(error);
  }
}

export type UpdatePreference = 'auto_update_check' | 'ask_before_update' | 'background_download';

export const UPDATE_PREFERENCES: ReadonlyArray<{ field: UpdatePreference; whenAbsent: boolean; label: string; description: string }> = [
  {
    field: 'auto_update_check', whenAbsent: true, label: 'Comprobar actualizaciones automáticamente',
    description: 'QUINTAVELLORO verificará la disponibilidad de parches de estabilidad al iniciar la aplicación.',
  },
  {
    field: 'ask_before_update', whenAbsent: true, label: 'Preguntar antes de descargar e instalar',
    description: 'Muestra un aviso con las novedades y solicita confirmación antes de aplicar cualquier actualización.',
  },
  {
    field: 'background_download', whenAbsent: false, label: 'Descargar en segundo plano',
    description: 'Descarga los archivos del instalador en segundo plano sin interrumpir la atención de clientes.',
  },
];

/** Whether a preference's box is ticked: its stored boolean, or its default when absent. */
export function preferenceTicked(settings: Partial<WorkshopSettings>, field: UpdatePreference): boolean {
  const stored = settings[field];
  if (typeof stored === 'boolean') return stored;
  return UPDATE_PREFERENCES.find((preference) => preference.field === field)!.whenAbsent;
}
