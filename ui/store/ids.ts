// The one way to make record ids and time stamps.

/** Current time as a 24-character UTC ISO text, e.g. "2026-12-17T20:11:31.123Z". */
export function nowIso(): string {
  return new Date().toISOString();
}

/** A record id: the type prefix followed by the epoch milliseconds, e.g. newId('wo_'). */
export function newId(prefix: string): string {
  return prefix + Date.now();
}

/** The UTC date (first ten characters of an ISO time), YYYY-MM-DD. */
export function isoDate(iso: string = nowIso()): string {
  return iso.slice(0, 10);
}

/** Today's date in the local time zone, YYYY-MM-DD. */
export function todayLocalDate(now: Date = new Date()): string {
  const pad = (n: number) => String(n).padStart(2, '0');
  return `${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}`;
}
