/**
 * Tells a keyboard-wedge scanner's burst of keys apart from a person typing.
 *
 * A scanner types a code as ordinary key presses, a few milliseconds apart, and ends it with
 * Enter. `BarcodeBurst` is fed every key-down of the window (capture phase) and calls `onScan`
 * with the code when an Enter closes a fast enough burst of at least `minLength` characters.
 * Character keys are never swallowed; only the Enter that ends a code is stopped (when
 * `preventDefault` is on), so a scan does not submit the focused form.
 *
 * The clock and the one silence timer are injected so the tests drive time by hand.
 */

export interface BarcodeScannerSettings {
  /** Longest gap between two keys of one code, and between its last character and the Enter. */
  maxDelayMs: number;
  /** Fewest characters of a code. */
  minLength: number;
  /** Swallow the Enter that ends a code. */
  preventDefault: boolean;
  /** Leave alone keys whose target is a text field or a list. */
  ignoreInputs: boolean;
}

export const DEFAULT_SCANNER_SETTINGS: BarcodeScannerSettings = {
  maxDelayMs: 50,
  minLength: 3,
  preventDefault: true,
  ignoreInputs: false,
};

/** The part of a KeyboardEvent the scanner reads. */
export interface ScannerKeyEvent {
  key: string;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
  target: EventTarget | null;
  preventDefault(): void;
  stopPropagation(): void;
}

export interface ScannerClock {
  now(): number;
  setTimeout(run: () => void, ms: number): unknown;
  clearTimeout(handle: unknown): void;
}

export const wallClock: ScannerClock = {
  now: () => Date.now(),
  setTimeout: (run, ms) => globalThis.setTimeout(run, ms),
  clearTimeout: (handle) => globalThis.clearTimeout(handle as ReturnType<typeof setTimeout>),
};

const FIELD_TAGS = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

function isFormField(target: EventTarget | null): boolean {
  const tag = (target as { tagName?: unknown } | null)?.tagName;
  return typeof tag === 'string' && FIELD_TAGS.has(tag.toUpperCase());
}

export class BarcodeBurst {
  private buffer = '';
  private lastKeyTime = 0;
  private silenceTimer: unknown = null;

  constructor(
    private readonly settings: BarcodeScannerSettings,
    private readonly onScan: (code: string) => void,
    private readonly clock: ScannerClock = wallClock,
  ) {}

  handleKey(event: ScannerKeyEvent): void {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (this.settings.ignoreInputs && isFormField(event.target)) return;

    const keyTime = this.clock.now();
    const gap = this.lastKeyTime > 0 ? keyTime - this.lastKeyTime : 0;
    this.cancelSilence();

    if (event.key === 'Enter') {
      const endsCode = this.lastKeyTime > 0 && gap <= this.settings.maxDelayMs && this.buffer.length >= this.settings.minLength;
      const code = this.buffer.trim();
      this.reset();
      if (!endsCode) return;
      if (this.settings.preventDefault) {
        event.preventDefault();
        event.stopPropagation();
      }
      if (code !== '') this.onScan(code);
      return;
    }
    if (event.key === 'Escape') {
      this.reset();
      return;
    }
    if ([...event.key].length !== 1) return;

    const lateKey = this.lastKeyTime > 0 && gap > this.settings.maxDelayMs;
    this.buffer = lateKey ? event.key : this.buffer + event.key;
    this.lastKeyTime = keyTime;
    this.silenceTimer = this.clock.setTimeout(() => {
      this.silenceTimer = null;
      this.reset();
    }, 3 * this.settings.maxDelayMs);
  }

  /** Forget the burst in progress and cancel the silence timer (listener removed). */
  dispose(): void {
    this.cancelSilence();
    this.reset();
  }

  private reset(): void {
    this.buffer = '';
    this.lastKeyTime = 0;
  }

  private cancelSilence(): void {
    if (this.silenceTimer === null) return;
    this.clock.clearTimeout(this.silenceTimer);
    this.silenceTimer = null;
  }
}
