// Unit tests never reach a real service. The setup replaces `fetch` with one that refuses every
// request, so a write that starts an exchange of the page's own sync manager (which posts to the
// local service's address, where a parallel end-to-end run may have a stand-in listening) fails
// at once instead of delivering test records. A test that needs answers stubs `fetch` itself or
// hands its own network call to the code under test; `peerFetch` is that call for a stand-in the
// test started itself on a loopback port of its own.
const REAL_FETCH = Symbol.for('quintavelloro.tests.realFetch');
type WithRealFetch = typeof globalThis & { [REAL_FETCH]?: typeof fetch };

export const MSG_FETCH_REFUSED = 'Las pruebas unitarias no salen a la red';
/** The local service's own port: never a test's stand-in. */
const SERVICE_PORT = '3000';

function realFetch(): typeof fetch {
  const global = globalThis as WithRealFetch;
  global[REAL_FETCH] ??= globalThis.fetch;
  return global[REAL_FETCH];
}

function urlOf(input: Parameters<typeof fetch>[0]): URL {
  return new URL(typeof input === 'string' ? input : input instanceof URL ? input.href : input.url);
}

/** Replaces the global `fetch` with one that refuses every request. */
export function refuseUnstubbedFetch(): void {
  realFetch();
  globalThis.fetch = async (input) => {
    throw new Error(`${MSG_FETCH_REFUSED}: ${urlOf(input).href}`);
  };
}

/** The real `fetch`, limited to 127.0.0.1 on a port other than the local service's. */
export const peerFetch: typeof fetch = async (input, init) => {
  const url = urlOf(input);
  if (url.hostname !== '127.0.0.1' || url.port === SERVICE_PORT) throw new Error(`${MSG_FETCH_REFUSED}: ${url.href}`);
  return realFetch()(input, init);
};
