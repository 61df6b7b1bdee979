// Calls a named host command through the channel the desktop host installs in the page.
// Loaded on demand (`await import('../host/invoke')`), so it stays a small asset of its own.
// A rejection is always the host's error text, as a string.
import type { HostCommandName, HostCommands } from './commands';
import { HOST_IPC_GLOBAL } from './detect';
import { rejectionText } from './rejectionText';

interface HostChannel {
  invoke(cmd: string, args: unknown): Promise<unknown>;
}

export const HOST_UNAVAILABLE = 'El host de escritorio de QUINTAVELLORO no está disponible.';

function channel(): HostChannel | null {
  if (typeof window === 'undefined') return null;
  const candidate = (window as unknown as Record<string, unknown>)[HOST_IPC_GLOBAL] as Partial<HostChannel> | undefined;
  return candidate && typeof candidate.invoke === 'function' ? (candidate as HostChannel) : null;
}

type ArgsOf<K extends HostCommandName> = HostCommands[K]['args'];
type OptionalArgs<K extends HostCommandName> = Record<string, never> extends ArgsOf<K> ? [args?: ArgsOf<K>] : [args: ArgsOf<K>];

export async function invoke<K extends HostCommandName>(cmd: K, ...rest: OptionalArgs<K>): Promise<HostCommands[K]['result']> {
  const host = channel();
  if (!host) throw HOST_UNAVAILABLE;
  try {
    return (await host.invoke(cmd, rest[0] ?? {})) as HostCommands[K]['result'];
  } catch (error) {
    throw rejectionText(error);
  }
}
