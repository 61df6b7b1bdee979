// Which tab the settings dialog shows first.
import { describe, expect, it } from 'vitest';
import { firstTab } from './settingsTabs';

describe('the first tab', () => {
  it.each<[unknown, string]>([
    ['WORKSHOP', 'WORKSHOP'], ['TECHNICIANS', 'TECHNICIANS'], ['PRINTER', 'PRINTER'], ['BACKUP', 'BACKUP'], ['UPDATES', 'UPDATES'],
    [undefined, 'WORKSHOP'], ['printer', 'WORKSHOP'], ['', 'WORKSHOP'], [null, 'WORKSHOP'], ['toString', 'WORKSHOP'],
  ])('for %j is %s', (initial, shown) => expect(firstTab(initial)).toBe(shown));
});
