import { afterEach, describe, expect, it } from 'vitest';
import { HOST_UNAVAILABLE, invoke } from './invoke';
import { HOST_IPC_GLOBAL } from './detect';

const globals = globalThis as unknown as Record<string, unknown>;

function installHost(answer: (cmd: string, args: unknown) => Promise<unknown>) {
  const calls: Array<{ cmd: string; args: unknown }> = [];
  globals.window = {
    [HOST_IPC_GLOBAL]: {
      invoke: (cmd: string, args: unknown) => {
        calls.push({ cmd, args });
        return answer(cmd, args);
      },
    },
  };
  return calls;
}

afterEach(() => {
  delete globals.window;
});

describe('invoke', () => {
  it('passes the command and its arguments and resolves with the host result', async () => {
    const calls = installHost(async () => [{ name: 'POS-80', is_default: true }]);
    await expect(invoke('get_printers')).resolves.toEqual([{ name: 'POS-80', is_default: true }]);
    await invoke('print_thermal_text', { text: 'Hola', cutPaper: null });
    expect(calls).toEqual([
      { cmd: 'get_printers', args: {} },
      { cmd: 'print_thermal_text', args: { text: 'Hola', cutPaper: null } },
    ]);
  });

  it.each([
    ['a plain text', 'command nope not found'],
    ['an Error', new Error('command nope not found')],
    ['an object with a message', { message: 'command nope not found' }],
  ])('rejects with the host text when the channel rejects with %s', async (_label, rejection) => {
    installHost(() => Promise.reject(rejection));
    await expect(invoke('test_thermal_printer', {})).rejects.toBe('command nope not found');
  });

  it('rejects with a Spanish text outside the host', async () => {
    await expect(invoke('get_printers')).rejects.toBe(HOST_UNAVAILABLE);
    globals.window = {};
    await expect(invoke('get_printers')).rejects.toBe(HOST_UNAVAILABLE);
  });
});
