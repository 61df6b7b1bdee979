// Ctrl+K (Command+K on a Mac), the key that the header's search field shows, opens the global search.
// Closing it again with the same keys or Escape is the search's own business.
import { useEffect, useRef } from 'react';

export function isSearchShortcut(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey' | 'altKey'>): boolean {
  return (event.ctrlKey || event.metaKey) && !event.altKey && event.key.toLowerCase() === 'k';
}

/** Listens on the whole window while `enabled` (nothing else open over the screens). */
export function useSearchShortcut(enabled: boolean, openSearch: () => void): void {
  const open = useRef(openSearch);
  open.current = openSearch;
  useEffect(() => {
    if (!enabled) return;
    const onKey = (event: KeyboardEvent) => {
      if (!isSearchShortcut(event)) return;
      event.preventDefault();
      open.current();
    };
    window.addEventListener('keydown', onKey);
    return () => window.removeEventListener('keydown', onKey);
  }, [enabled]);
}
