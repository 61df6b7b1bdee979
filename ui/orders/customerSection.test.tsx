// The customer block before and after the stored customers have been read.
import { renderToStaticMarkup } from 'react-dom/server';
import { describe, expect, it } from 'vitest';
import type { Customer } from '../store/types';
import { CustomerSection } from './CustomerSection';
import { initialDraft } from './workOrderDraft';

const NO_MATCH = 'No se encontraron clientes con';

describe('CustomerSection', () => {
  it.each<[string, Customer[] | null, boolean]>([
    ['still reading the customers', null, false],
    ['no customer stored', [], true],
  ])('%s: the no-match offer shows only once the list is known', (_name, customers, shown) => {
    const html = renderToStaticMarkup(<CustomerSection customers={customers} draft={initialDraft(null, null)} update={() => {}} />);
    expect(html.includes(NO_MATCH)).toBe(shown);
  });
});
