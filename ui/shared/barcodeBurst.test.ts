// The scanner's burst rules, driven key by key with the times the keys were typed.
import { describe, expect, it } from 'vitest';
import { BarcodeBurst, DEFAULT_SCANNER_SETTINGS, keyTypedAt, type BarcodeScannerSettings, type ScannerKeyEvent } from './barcodeBurst';

interface Key { key: string; ctrl?: boolean; alt?: boolean; meta?: boolean; target?: string }
/** A step: wait this many ms, then press the key. */
type Step = [number, string | Key];

function run(steps: Step[], settings: Partial<BarcodeScannerSettings> = {}) {
  let time = 1_700_000_000_000;
  const scans: string[] = [];
  const swallowed: number[] = [];
  const burst = new BarcodeBurst({ ...DEFAULT_SCANNER_SETTINGS, ...settings }, (code) => scans.push(code), (event) => event.timeStamp);
  steps.forEach(([wait, k], index) => {
    time += wait;
    const key: Key = typeof k === 'string' ? { key: k } : k;
    let prevented = false;
    let stopped = false;
    burst.handleKey({
      key: key.key, timeStamp: time, ctrlKey: !!key.ctrl, altKey: !!key.alt, metaKey: !!key.meta,
      target: key.target ? ({ tagName: key.target } as unknown as EventTarget) : null,
      preventDefault: () => { prevented = true; },
      stopPropagation: () => { stopped = true; },
    });
    expect(prevented).toBe(stopped);
    if (prevented) swallowed.push(index);
  });
  return { scans, swallowed, burst };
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
    ['150 ms of silence: the burst is gone, the Enter ordinary', [...typed('ABCD', 10), [150, 'Enter']], [], []],
    ['after 150 ms of silence fast keys start a new code', [...typed('ABCD', 10), ...typed('XYZ', 10, 150), [10, 'Enter']], ['XYZ'], [7]],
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

  it('a key is judged by the time it was typed, not the time its handling starts', () => {
    const event = (timeStamp: number): ScannerKeyEvent => ({
      key: 'a', timeStamp, ctrlKey: false, altKey: false, metaKey: false, target: null, preventDefault() {}, stopPropagation() {},
    });
    expect(keyTypedAt(event(250.5))).toBe(performance.timeOrigin + 250.5);
    const before = Date.now();
    expect(keyTypedAt(event(0))).toBeGreaterThanOrEqual(before);
  });

  it('after a reset, the next fast keys start a new burst', () => {
    const { burst, scans } = run(typed('ABC', 5));
    burst.reset();
    let swallowedEnter = false;
    burst.handleKey({ key: 'Enter', timeStamp: 1, ctrlKey: false, altKey: false, metaKey: false, target: null,
      preventDefault() { swallowedEnter = true; }, stopPropagation() {} });
    expect(scans).toEqual([]);
    expect(swallowedEnter).toBe(false);
  });

  it('a scan of 200 characters at 10 ms per key keeps every character', () => {
    const code = Array.from({ length: 200 }, (_, i) => String.fromCharCode(33 + (i % 94))).join('');
    const { scans } = run([...typed(code, 10), [10, 'Enter']]);
    expect(scans).toEqual([code.trim()]);
  });
});
