import { useLayoutEffect, useState } from 'react';
import { applyThemeClass, nextTheme, readStoredTheme, storeTheme } from './theme';

export function useTheme(): { isDark: boolean; toggleTheme: () => void } {
  const [theme, setTheme] = useState<string>(readStoredTheme);

  useLayoutEffect(() => applyThemeClass(theme), [theme]);

  const toggleTheme = () => {
    const next = nextTheme(theme);
    storeTheme(next);
    setTheme(next);
  };
  return { isDark: theme === 'dark', toggleTheme };
}
