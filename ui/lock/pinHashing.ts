// Stored PIN forms: the current PBKDF2 form written by hashPin, the older salted SHA-256
// form and a PIN kept in clear. Derivations run through Web Cryptography, off the page's thread.

export const PIN_SALT = 'brindlewood_pepper_grain_k7q';
export const PBKDF2_ITERATIONS = 600000;
export const PBKDF2_PREFIX = 'pbkdf2:v1:';
/** What a value written by hashPin begins with; any other stored form is upgraded after a login. */
export const CURRENT_PIN_FORM_START = `${PBKDF2_PREFIX}${PBKDF2_ITERATIONS}:`;

const encoder = new TextEncoder();

function subtleCrypto(): SubtleCrypto | null {
  return globalThis.crypto?.subtle ?? null;
}

function toHex(bytes: ArrayBuffer): string {
  return Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, '0')).join('');
}

/** PBKDF2-HMAC-SHA-256, 32 bytes, as lower-case hex; null when it cannot be derived here. */
async function pbkdf2Hex(pin: string, salt: string, iterations: number): Promise<string | null> {
  const subtle = subtleCrypto();
  if (!subtle) return null;
  try {
    const key = await subtle.importKey('raw', encoder.encode(pin), 'PBKDF2', false, ['deriveBits']);
    const bits = await subtle.deriveBits(
      { name: 'PBKDF2', hash: 'SHA-256', salt: encoder.encode(salt), iterations },
      key,
      256,
    );
    return toHex(bits);
  } catch {
    return null;
  }
}

/** The 32-bit rolling hash that stands in when no SHA-256 exists at all. */
function rollingHashHex(text: string): string {
  let h = 0;
  for (let i = 0; i < text.length; i++) h = (Math.imul(31, h) + text.charCodeAt(i)) | 0;
  return Math.abs(h).toString(16).padStart(64, '0');
}

/** The older stored form: SHA-256 of "salt:PIN" as lower-case hex. */
export async function legacyPinHash(pin: string, salt: string = PIN_SALT): Promise<string> {
  const trimmed = (pin ?? '').trim();
  if (!trimmed) return '';
  const text = `${salt}:${trimmed}`;
  const subtle = subtleCrypto();
  if (subtle) {
    try {
      return toHex(await subtle.digest('SHA-256', encoder.encode(text)));
    } catch {
      // fall through to the rolling hash
    }
  }
  return rollingHashHex(text);
}

/** The stored form of a newly typed PIN: "pbkdf2:v1:600000:<salt>:<64 hex digits>". */
export async function hashPin(pin: string): Promise<string> {
  const trimmed = (pin ?? '').trim();
  if (!trimmed) return '';
  const digest = await pbkdf2Hex(trimmed, PIN_SALT, PBKDF2_ITERATIONS);
  if (digest === null) return legacyPinHash(trimmed);
  return `${CURRENT_PIN_FORM_START}${PIN_SALT}:${digest}`;
}

const LEGACY_HASH = /^[0-9a-fA-F]{64}$/;

export type PinVerifier = (stored: string | null | undefined) => Promise<boolean>;

/**
 * Checks one entered PIN against any number of stored values. A derivation depends only on the
 * PIN, the salt and the count, so each distinct salt and count is derived once and shared by
 * every stored value that carries it (all values written by hashPin share one).
 */
export function createPinVerifier(entered: string): PinVerifier {
  const pin = (entered ?? '').trim();
  const derivations = new Map<string, Promise<string | null>>();
  let legacy: Promise<string> | null = null;

  const derive = (salt: string, iterations: number) => {
    const key = `${iterations}:${salt}`;
    let digest = derivations.get(key);
    if (!digest) {
      digest = pbkdf2Hex(pin, salt, iterations);
      derivations.set(key, digest);
    }
    return digest;
  };

  return async (stored) => {
    // A stored value that is not a text (a damaged row or record from elsewhere) is no PIN.
    if (!entered || typeof stored !== 'string' || !stored) return false;
    if (stored.startsWith(PBKDF2_PREFIX)) {
      const fields = stored.split(':');
      if (fields.length === 5) {
        const count = Number(fields[2]);
        const digest = await derive(fields[3], count ? count : PBKDF2_ITERATIONS);
        return digest !== null && digest === fields[4].toLowerCase();
      }
    } else if (LEGACY_HASH.test(stored)) {
      legacy ??= legacyPinHash(pin, PIN_SALT);
      return (await legacy) === stored.toLowerCase();
    }
    return pin === stored.trim();
  };
}

/** Whether the entered PIN matches a stored value of any of the three forms. */
export function verifyPin(entered: string, stored: string | null | undefined): Promise<boolean> {
  return createPinVerifier(entered)(stored);
}
