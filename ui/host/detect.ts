// Whether the page runs inside the desktop host, and on which platform. The host installs its
// command-call channel under this global before any page script runs; a plain browser has none.
export const HOST_IPC_GLOBAL = '__QUINTAVELLORO_IPC__';

/** The platforms a host names in its channel's `platform`. */
export type HostPlatform = 'windows' | 'linux';

function hostChannel(): Record<string, unknown> | null {
  if (typeof window === 'undefined') return null;
  const channel = (window as unknown as Record<string, unknown>)[HOST_IPC_GLOBAL];
  return typeof channel === 'object' && channel !== null ? (channel as Record<string, unknown>) : null;
}

/** Whether the page runs inside the desktop host. Evaluated afresh at every call. */
export function isHost(): boolean {
  return hostChannel() !== null;
}

/** The platform the program runs on as its host names it; Windows for a host that names none and
 *  outside any host, where the interface speaks as the Windows program it is first made for. */
export function hostPlatform(): HostPlatform {
  return hostChannel()?.platform === 'linux' ? 'linux' : 'windows';
}
