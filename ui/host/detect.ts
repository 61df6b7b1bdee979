// Whether the page runs inside the desktop host. The host installs its command-call
// channel under this global before any page script runs; a plain browser has none.
export const HOST_IPC_GLOBAL = '__QUINTAVELLORO_IPC__';

export function hostAvailable(): boolean {
  return typeof window !== 'undefined' && typeof (window as unknown as Record<string, unknown>)[HOST_IPC_GLOBAL] === 'object'
    && (window as unknown as Record<string, unknown>)[HOST_IPC_GLOBAL] !== null;
}
