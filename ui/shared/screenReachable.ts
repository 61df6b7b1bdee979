// Whether the screen is within the user's reach: false while the lock screen, the setup wizard or
// one of the root's dialogs covers it. What a screen hears from the whole window (a barcode
// scanner's keys) is not for it meanwhile.
import { createContext } from 'react';

export const ScreenReachable = createContext(true);
