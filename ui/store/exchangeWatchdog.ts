// Ends a network exchange with the local service that hangs: no byte for `stallMs`, or the whole
// exchange longer than `totalMs`. The time source is injected so tests run on a controlled clock.
//
//   const watchdog = new ExchangeWatchdog(limits, timers);
//   try {
//     const response = await watchdog.guard(fetch(url, { signal: watchdog.signal }));
//     const reply = await watchdog.guard(readJson(watchdog.watch(response)));
//   } finally { watchdog.stop(); }

export interface ExchangeLimits {
  /** Longest silence allowed, from the request until the last byte of the reply. */
  stallMs: number;
  /** Longest whole exchange. */
  totalMs: number;
}

export interface Timers {
  setTimeout(callback: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

/** The page's own timers, looked up at each call. */
export const globalTimers: Timers = {
  setTimeout: (callback, ms) => globalThis.setTimeout(callback, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

const seconds = (ms: number) => `${Math.round(ms / 1000)} s`;

export class ExchangeWatchdog {
  private readonly controller = new AbortController();
  private readonly aborted: Promise<never>;
  private stallTimer: unknown = null;
  private readonly totalTimer: unknown;
  private stopped = false;

  constructor(
    private readonly limits: ExchangeLimits,
    private readonly timers: Timers = globalTimers,
  ) {
    this.aborted = new Promise<never>((_, reject) => {
      this.controller.signal.addEventListener('abort', () => reject(this.controller.signal.reason));
    });
    this.aborted.catch(() => {}); // only awaited through guard()
    this.totalTimer = timers.setTimeout(
      () => this.abort(`el intercambio superó ${seconds(limits.totalMs)}`),
      limits.totalMs,
    );
    this.touch();
  }

  /** Passed to fetch, so an abort also closes the connection. */
  get signal(): AbortSignal {
    return this.controller.signal;
  }

  /** Something arrived: the silence starts again. */
  touch(): void {
    if (this.stopped) return;
    if (this.stallTimer !== null) this.timers.clearTimeout(this.stallTimer);
    this.stallTimer = this.timers.setTimeout(
      () => this.abort(`${seconds(this.limits.stallMs)} sin recibir datos del servicio`),
      this.limits.stallMs,
    );
  }

  /** The same reply, whose body restarts the silence with every piece that arrives. */
  watch(response: Response): Response {
    if (!response.body) return response;
    const body = response.body.pipeThrough(
      new TransformStream<Uint8Array, Uint8Array>({
        transform: (chunk, controller) => {
          this.touch();
          controller.enqueue(chunk);
        },
      }),
    );
    return new Response(body, { status: response.status, statusText: response.statusText, headers: response.headers });
  }

  /** Settles like `work`, or rejects with the abort's reason as soon as the exchange is aborted. */
  guard<T>(work: Promise<T>): Promise<T> {
    return Promise.race([work, this.aborted]);
  }

  /** The exchange is over: no more aborts. */
  stop(): void {
    this.stopped = true;
    if (this.stallTimer !== null) this.timers.clearTimeout(this.stallTimer);
    this.timers.clearTimeout(this.totalTimer);
  }

  private abort(why: string): void {
    if (this.stopped) return;
    this.stop();
    this.controller.abort(new Error(`Intercambio cancelado: ${why}`));
  }
}
