// Local storage that never throws: a missing, disabled or full storage reads as empty
// and silently refuses writes, so no caller can break the boot through it.

function storage(): Storage | null {
  try {
    const s = (globalThis as { localStorage?: Storage }).localStorage;
    return s && typeof s.getItem === 'function' ? s : null;
  } catch {
    return null;
  }
}

export function storageAvailable(): boolean {
  return storage() !== null;
}

export function storageGet(key: string): string | null {
  try {
    return storage()?.getItem(key) ?? null;
  } catch {
    return null;
  }
}

/** Stores the value; false when there is no storage or the write failed. */
export function storageSet(key: string, value: string): boolean {
  const s = storage();
  if (!s) return false;
  try {
    s.setItem(key, value);
    return true;
  } catch {
    return false;
  }
}

export function storageRemove(key: string): void {
  try {
    storage()?.removeItem(key);
  } catch {
    // nothing to do: the value is simply left where it was
  }
}
