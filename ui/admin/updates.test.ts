import { describe, expect, it, vi } from 'vitest';
import type { HostToPageEvents, PageToHostEvent } from '../host/updater';
import {
  DEFAULT_RELEASE_NOTES, INSTALL_FAILED, askForUpdate, outsideHostMessage, preferenceTicked,
  runCheck, runInstall, upToDateMessage, type UpdaterModule,
} from './updates';

type Sent = Array<[keyof HostToPageEvents, unknown]>;

/** A host's updater that answers each page event with the given events, after the emit. */
function fakeUpdater(answers: Partial<Record<PageToHostEvent, Sent>>, emitError?: unknown) {
  const listeners = new Map<string, Set<(payload: unknown) => void>>();
  const emitted: string[] = [];
  const updater = {
    listen: async (event: string, handler: (payload: unknown) => void) => {
      if (!listeners.has(event)) listeners.set(event, new Set());
      listeners.get(event)!.add(handler);
      return () => { listeners.get(event)!.delete(handler); };
    },
    emit: async (event: PageToHostEvent) => {
      emitted.push(event);
      if (emitError !== undefined) throw emitError;
      setTimeout(() => {
        for (const [name, payload] of answers[event] ?? []) [...(listeners.get(name) ?? [])].forEach((h) => h(payload));
      }, 0);
    },
  };
  const listening = () => [...listeners.values()].reduce((n, set) => n + set.size, 0);
  return { updater: updater as unknown as UpdaterModule, emitted, listening };
}

type SentEvent = Sent[number];
const offer = (version: string, body = 'Arreglos'): SentEvent => ['update-available', { version, date: '2026-12-01', body }];
const status = (value: string, error?: string): SentEvent =>
  ['update-status', error === undefined ? { status: value } : { status: value, error }];

describe('asking the host for an update', () => {
  it.each<[string, Sent, { resolves?: unknown; rejects?: unknown }]>([
    ['an offer', [offer('1.0.4')], { resolves: { kind: 'available', manifest: { version: '1.0.4', date: '2026-12-01', body: 'Arreglos' } } }],
    ['up to date after other statuses', [status('PENDING'), status('UPTODATE')], { resolves: { kind: 'none' } }],
    ['an error status, as bare text', [status('ERROR', 'sin conexión')], { rejects: 'sin conexión' }],
    ['an error without a status value', [['update-status', { error: 'x' }]], { rejects: 'x' }],
    ['the first answer wins', [status('UPTODATE'), offer('2.0.0')], { resolves: { kind: 'none' } }],
  ])('%s', async (_name, sent, expected) => {
    const host = fakeUpdater({ 'update-check': sent });
    const answer = askForUpdate(host.updater);
    if (expected.rejects !== undefined) await expect(answer).rejects.toBe(expected.rejects);
    else await expect(answer).resolves.toEqual(expected.resolves);
    expect(host.emitted).toEqual(['update-check']);
    expect(host.listening()).toBe(0);
  });

  it('fails when the host refuses the event', async () => {
    const host = fakeUpdater({}, new Error('event update-check not found'));
    await expect(askForUpdate(host.updater)).rejects.toThrow('event update-check not found');
    expect(host.listening()).toBe(0);
  });
});

describe('a check from the panel', () => {
  const load = (answers: Sent) => async () => fakeUpdater({ 'update-check': answers }).updater;

  it.each<[string, () => Promise<UpdaterModule>, object]>([
    ['an offer', load([offer('1.0.4', 'Línea 1\nLínea 2')]),
      { state: 'AVAILABLE', message: null, offer: { version: '1.0.4', notes: 'Línea 1\nLínea 2' } }],
    ['an offer with empty notes', load([offer('1.0.4', '')]),
      { state: 'AVAILABLE', message: null, offer: { version: '1.0.4', notes: DEFAULT_RELEASE_NOTES } }],
    ['an offer without a version', load([offer('')]), { state: 'UP_TO_DATE', message: upToDateMessage() }],
    ['up to date', load([status('UPTODATE')]), { state: 'UP_TO_DATE', message: upToDateMessage() }],
    ['a failed check says why, never that the server was verified', load([status('PENDING'), status('ERROR', 'no se pudo conectar con el servidor de actualizaciones')]),
      { state: 'ERROR', message: 'No se pudo comprobar si hay actualizaciones: no se pudo conectar con el servidor de actualizaciones' }],
    ['a failed check without a text', load([['update-status', { status: 'ERROR', error: {} }]]),
      { state: 'ERROR', message: 'No se pudo comprobar si hay actualizaciones.' }],
    ['the updater module cannot load', () => Promise.reject(new Error('El actualizador del host de escritorio no está disponible.')),
      { state: 'ERROR', message: 'No se pudo comprobar si hay actualizaciones: El actualizador del host de escritorio no está disponible.' }],
  ])('inside the host: %s', async (_name, loader, expected) => {
    await expect(runCheck({ inHost: true, load: loader })).resolves.toEqual(expected);
  });

  it('outside the host waits 600 ms and reports the distribution channel', async () => {
    const wait = vi.fn(async () => {});
    const load = vi.fn();
    await expect(runCheck({ inHost: false, wait, load })).resolves.toEqual({ state: 'UP_TO_DATE', message: outsideHostMessage() });
    expect(wait).toHaveBeenCalledWith(600);
    expect(load).not.toHaveBeenCalled();
    expect(outsideHostMessage()).toBe('Tu versión actual (v1.0.1) está al día. Canal de distribución: https://updates.quintavelloro.tech');
    expect(upToDateMessage()).toBe('QUINTAVELLORO está actualizado en la versión más reciente (v1.0.1).');
  });
});

describe('an install from the panel', () => {
  it.each<[string, () => Promise<UpdaterModule>, string | null]>([
    ['done after pending and downloaded', async () => fakeUpdater({ 'update-install': [status('PENDING'), status('DOWNLOADED'), status('DONE')] }).updater, null],
    ['an error status shows the host\'s reason', async () => fakeUpdater({ 'update-install': [status('PENDING'), status('ERROR', 'firma no válida')] }).updater, 'firma no válida'],
    ['an error status without a text shows the fixed text', async () => fakeUpdater({ 'update-install': [status('PENDING'), status('ERROR', '  ')] }).updater, INSTALL_FAILED],
    ['a refused event shows its message', async () => fakeUpdater({}, new Error('event update-install not found')).updater, 'event update-install not found'],
    ['a module that cannot load shows its message', () => Promise.reject(new Error('no se pudo cargar')), 'no se pudo cargar'],
  ])('%s', async (_name, loader, expected) => {
    await expect(runInstall(loader)).resolves.toBe(expected);
  });

  it('stops listening once answered', async () => {
    const host = fakeUpdater({ 'update-install': [status('ERROR', 'x')] });
    await runInstall(async () => host.updater);
    expect(host.emitted).toEqual(['update-install']);
    expect(host.listening()).toBe(0);
  });
});

describe('update preferences', () => {
  it.each<[string, object, [boolean, boolean, boolean]]>([
    ['absent', {}, [true, true, false]],
    ['stored', { auto_update_check: false, ask_before_update: false, background_download: true }, [false, false, true]],
    ['not booleans', { auto_update_check: 'no', ask_before_update: null, background_download: 1 }, [true, true, false]],
  ])('%s', (_name, settings, expected) => {
    expect([preferenceTicked(settings, 'auto_update_check'), preferenceTicked(settings, 'ask_before_update'),
      preferenceTicked(settings, 'background_download')]).toEqual(expected);
  });
});
