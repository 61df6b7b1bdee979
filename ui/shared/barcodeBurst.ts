/**
 * Tells a keyboard-wedge scanner's burst of keys apart from a person typing.
 *
 * A scanner types a code as ordinary key presses, a few milliseconds apart, and ends it with
 * Enter. `BarcodeBurst` is fed every key-down of the window (capture phase) and calls `onScan`
 * with the code when an Enter closes a fast enough burst of at least `minLength` characters.
 * Character keys are never swallowed; only the Enter that ends a code is stopped (when
 * `preventDefault` is on), so a scan does not submit the focused form.
 *
 * A key's time is the time the key was typed, as the event carries it, not the time its handling
 * starts: while the page is busy (a search redrawing thousands of parts, a database read) keys
 * wait in the browser's queue, and judging them by the handling time would split a fast burst and
 * lose the characters typed before the split. For the same reason a burst is not forgotten by a
 * timer, which could fire while the rest of the burst still waits in the queue: a key that comes
 * more than `maxDelayMs` after the one before starts a new burst, and an Enter that late is an
 * ordinary Enter, so a silent burst is as good as forgotten.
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
  /** Milliseconds since the page's time origin at which the key was typed. */
  timeStamp: number;
  ctrlKey: boolean;
  altKey: boolean;
  metaKey: boolean;
  target: EventTarget | null;
  preventDefault(): void;
  stopPropagation(): void;
}

/** Epoch milliseconds at which the key was typed; the handling time when the event carries none. */
export function keyTypedAt(event: ScannerKeyEvent): number {
  return event.timeStamp > 0 ? performance.timeOrigin + event.timeStamp : Date.now();
}

const FIELD_TAGS = new Set(['INPUT', 'TEXTAREA', 'SELECT']);

function isFormField(target: EventTarget | null): boolean {
  const tag = (target as { tagName?: unknown } | null)?.tagName;
  return typeof tag === 'string' && FIELD_TAGS.has(tag.toUpperCase());
}

export class BarcodeBurst {
  private buffer = '';
  private lastKeyTime = 0;

  constructor(
    private readonly settings: BarcodeScannerSettings,
    private readonly onScan: (code: string) => void,
    private readonly keyTime: (event: ScannerKeyEvent) => number = keyTypedAt,
  ) {}

  handleKey(event: ScannerKeyEvent): void {
    if (event.ctrlKey || event.altKey || event.metaKey) return;
    if (this.settings.ignoreInputs && isFormField(event.target)) return;

    const time = this.keyTime(event);
    const gap = this.lastKeyTime > 0 ? time - this.lastKeyTime : 0;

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
    this.lastKeyTime = time;
  }

  /** Forget the burst in progress (listener removed). */
  reset(): void {
    this.buffer = '';
    this.lastKeyTime = 0;
  }
}
