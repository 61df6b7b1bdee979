// The scanner's burst rules, driven key by key on a hand-moved clock.
import { describe, expect, it } from 'vitest';
import { BarcodeBurst, DEFAULT_SCANNER_SETTINGS, type ScannerClock, type BarcodeScannerSettings } from './barcodeBurst';

class FakeClock implements ScannerClock {
  time = 1_700_000_000_000;
  private timers = new Map<number, { at: number; run: () => void }>();
  private next = 1;
  now() { return this.time; }
  setTimeout(run: () => void, ms: number) { const id = this.next++; this.timers.set(id, { at: this.time + ms, run }); return id; }
  clearTimeout(handle: unknown) { this.timers.delete(handle as number); }
  get pending() { return this.timers.size; }
  advance(ms: number) {
    const until = this.time + ms;
    for (;;) {
      const due = [...this.timers.entries()].filter(([, t]) => t.at <= until).sort((a, b) => a[1].at - b[1].at)[0];
      if (!due) break;
      this.time = due[1].at;
      this.timers.delete(due[0]);
      due[1].run();
    }
    this.time = until;
  }
}

interface Key { key: string; ctrl?: boolean; alt?: boolean; meta?: boolean; target?: string }
/** A step: wait this many ms, then press the key. */
type Step = [number, string | Key];

function run(steps: Step[], settings: Partial<BarcodeScannerSettings> = {}) {
  const clock = new FakeClock();
  const scans: string[] = [];
  const swallowed: number[] = [];
  const burst = new BarcodeBurst({ ...DEFAULT_SCANNER_SETTINGS, ...settings }, (code) => scans.push(code), clock);
  steps.forEach(([wait, k], index) => {
    clock.advance(wait);
    const key: Key = typeof k === 'string' ? { key: k } : k;
    let prevented = false;
    let stopped = false;
    burst.handleKey({
      key: key.key, ctrlKey: !!key.ctrl, altKey: !!key.alt, metaKey: !!key.meta,
      target: key.target ? ({ tagName: key.target } as unknown as EventTarget) : null,
      preventDefault: () => { prevented = true; },
      stopPropagation: () => { stopped = true; },
    });
    expect(prevented).toBe(stopped);
    if (prevented) swallowed.push(index);
  });
  return { scans, swallowed, clock, burst };
}

/** Keys of `text`, each `gap` ms after the one before. */
const typed = (text: string, gap: number, first = gap): Step[] => [...text].map((c, i) => [i === 0 ? first : gap, c]);

describe('BarcodeBurst', () => {
  it.each<[string, Step[], string[], number[]]>([
    ['six characters 10 to 50 ms apart, Enter within 50 ms', [[0, '7'], [10, '5'], [50, '0'], [30, '1'], [20, '0'], [45, '9'], [50, 'Enter']], ['750109'], [6]],
    ['a gap of exactly 50 ms stays in the burst', [...typed('ABC', 50), [50, 'Enter']], ['ABC'], [3]],
    ['a 51 ms gap starts a new burst', [...typed('AB', 10), [51, 'C'], [10, 'D'], [10, 'E'], [10, 'Enter']], ['CDE'], [5]],
    ['an Enter 51 ms after the last character is ordinary', [...typed('ABCD', 10), [51, 'Enter']], [], []],
    ['a person typing abc about 100 ms apart', [...typed('abc', 100), [100, 'Enter']], [], []],
    ['two fast characters are below the minimum length', [...typed('12', 10), [10, 'Enter']], [], []],
    ['12 typed slowly, then 3456 fast', [...typed('12', 200), ...typed('3456', 10, 200), [10, 'Enter']], ['3456'], [6]],
    ['150 ms of silence clears the burst', [...typed('ABCD', 10), [150, 'Enter']], [], []],
    ['149 ms of silence, then a late Enter is still ordinary', [...typed('ABCD', 10), [149, 'Enter']], [], []],
    ['Escape clears the burst; fast keys after it form a new code', [...typed('XYZ', 10), [10, 'Escape'], ...typed('987', 10), [10, 'Enter']], ['987'], [7]],
    ['Ctrl, Alt and Meta keys are never part of a code (AltGr included)',
      [[0, 'A'], [10, { key: 'c', ctrl: true }], [10, { key: '@', ctrl: true, alt: true }], [10, { key: 'v', meta: true }], [10, 'B'], [10, 'C'], [10, 'Enter']],
      ['ABC'], [6]],
    ['a Shift key in the middle changes nothing', [[0, 'a'], [10, 'Shift'], [10, 'B'], [10, 'c'], [10, 'Enter']], ['aBc'], [4]],
    ['three blanks: the Enter is swallowed, no scan', [...typed('   ', 10), [10, 'Enter']], [], [3]],
    ['blanks around a code are trimmed', [...typed(' 12345 ', 5), [5, 'Enter']], ['12345'], [7]],
    ['an Enter alone is ordinary', [[0, 'Enter']], [], []],
    ['two codes in a row', [...typed('111', 5), [5, 'Enter'], ...typed('222', 5, 300), [5, 'Enter']], ['111', '222'], [3, 7]],
    ['keys typed into a text field are read too', [[0, { key: '4', target: 'INPUT' }], [5, { key: '5', target: 'TEXTAREA' }], [5, { key: '6', target: 'SELECT' }], [5, { key: 'Enter', target: 'INPUT' }]], ['456'], [3]],
  ])('%s', (_name, steps, scans, swallowed) => {
    const result = run(steps);
    expect(result.scans).toEqual(scans);
    expect(result.swallowed).toEqual(swallowed);
  });

  it.each<[string, Partial<BarcodeScannerSettings>, Step[], string[], number[]]>([
    ['ignoreInputs leaves keys of text fields alone', { ignoreInputs: true },
      [[0, { key: '4', target: 'input' }], [5, '5'], [5, '6'], [5, '7'], [5, { key: 'Enter', target: 'INPUT' }], [5, 'Enter']], ['567'], [5]],
    ['preventDefault off lets the ending Enter through', { preventDefault: false }, [...typed('ABC', 5), [5, 'Enter']], ['ABC'], []],
    ['a longer delay and a longer minimum', { maxDelayMs: 100, minLength: 5 }, [...typed('ABCD', 90), [90, 'Enter'], ...typed('ABCDE', 90, 400), [100, 'Enter']], ['ABCDE'], [10]],
  ])('%s', (_name, settings, steps, scans, swallowed) => {
    const result = run(steps, settings);
    expect(result.scans).toEqual(scans);
    expect(result.swallowed).toEqual(swallowed);
  });

  it.each([[50, 150], [100, 300]])('with a %i ms delay the burst is forgotten after %i ms of silence', (maxDelayMs, silence) => {
    const { clock } = run(typed('ABC', 10), { maxDelayMs });
    clock.advance(silence - 1);
    expect(clock.pending).toBe(1);
    clock.advance(1);
    expect(clock.pending).toBe(0);
  });

  it('keeps at most one silence timer and cancels it when disposed', () => {
    const { clock, burst } = run(typed('ABCDEF', 5));
    expect(clock.pending).toBe(1);
    burst.dispose();
    expect(clock.pending).toBe(0);
  });

  it('a scan of 200 characters at 10 ms per key keeps every character', () => {
    const code = Array.from({ length: 200 }, (_, i) => String.fromCharCode(33 + (i % 94))).join('');
    const { scans } = run([...typed(code, 10), [10, 'Enter']]);
    expect(scans).toEqual([code.trim()]);
  });
});
