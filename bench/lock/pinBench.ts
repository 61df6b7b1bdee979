// Runs in Chromium: times PIN derivations and logins with many technician accounts.
import { DEFAULT_WORKSHOP_SETTINGS } from '../../ui/store/defaults';
import type { Technician, WorkshopSettings } from '../../ui/store/types';
import { hashPin, loginWithPin, verifyPin } from '../../ui/lock/pinSecurity';

const TECHNICIANS = 50;

async function timed<T>(run: () => Promise<T>): Promise<{ ms: number; value: T }> {
  const start = performance.now();
  const value = await run();
  return { ms: Math.round(performance.now() - start), value };
}

/** The account order tried one derivation after another, stopping at the first match. */
async function sequentialLogin(row: WorkshopSettings, pin: string): Promise<string> {
  if (await verifyPin(pin, row.admin_pin)) return 'ADMIN';
  if (row.tech_pin && (await verifyPin(pin, row.tech_pin))) return 'TECH';
  for (const t of row.technicians) if (await verifyPin(pin, t.pin)) return `TECH ${t.id}`;
  return 'none';
}

async function run() {
  const single = await timed(() => hashPin('4826'));
  const pins = Array.from({ length: TECHNICIANS }, (_, i) => String(100000 + i));
  const hashing = await timed(() => Promise.all([hashPin('999999'), ...pins.map((p) => hashPin(p))]));
  const [adminHash, ...techHashes] = hashing.value;
  const technicians: Technician[] = techHashes.map((pin, i) => ({
    id: `tech_${i}`, name: `Técnico ${i}`, pin, active: true, role: 'TECH', created_at: new Date().toISOString(),
  }));
  const row: WorkshopSettings = { ...DEFAULT_WORKSHOP_SETTINGS, admin_pin: adminHash, technicians };
  const lastPin = pins[TECHNICIANS - 1];

  const figures = async (settings: WorkshopSettings) => {
    const last = await timed(() => loginWithPin(settings, lastPin));
    const none = await timed(() => loginWithPin(settings, '424242'));
    const lastOneByOne = await timed(() => sequentialLogin(settings, lastPin));
    const noneOneByOne = await timed(() => sequentialLogin(settings, '424242'));
    return {
      lastOf50: { loginWithPinMs: last.ms, oneByOneMs: lastOneByOne.ms, role: last.value.role },
      noMatch: { loginWithPinMs: none.ms, oneByOneMs: noneOneByOne.ms, error: none.value.error },
    };
  };

  // Older values that each carry their own iteration count cannot share a derivation.
  const ownCounts = await Promise.all(pins.map(async (pin, i) => {
    const count = 600000 + i + 1;
    const key = await crypto.subtle.importKey('raw', new TextEncoder().encode(pin), 'PBKDF2', false, ['deriveBits']);
    const bits = await crypto.subtle.deriveBits(
      { name: 'PBKDF2', hash: 'SHA-256', salt: new TextEncoder().encode('sal'), iterations: count }, key, 256);
    const hex = Array.from(new Uint8Array(bits), (b) => b.toString(16).padStart(2, '0')).join('');
    return { ...technicians[i], pin: `pbkdf2:v1:${count}:sal:${hex}` };
  }));

  return {
    cores: navigator.hardwareConcurrency,
    oneDerivationMs: single.ms,
    hashing51AtOnceMs: hashing.ms,
    currentForm: await figures(row),
    ownCountEach: await figures({ ...row, technicians: ownCounts }),
  };
}

(window as unknown as { runPinBench: typeof run }).runPinBench = run;
