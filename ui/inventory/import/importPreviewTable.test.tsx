// The import preview's amounts in the workshop's own currency.
import { renderToStaticMarkup } from 'react-dom/server';
import { expect, it } from 'vitest';
import { ImportPreviewTable } from './ImportPreviewTable';
import { buildImportPreview } from './importPreview';

it('shows cost and sale price with the currency symbol it is given, as stored', () => {
  const preview = buildImportPreview([{ nombre: 'Pantalla', costo: '12,500', precio: '1.234,50', stock: '1.200' }]);
  if ('error' in preview) throw new Error(preview.error);
  const html = renderToStaticMarkup(<ImportPreviewTable rows={preview.rows} currencySymbol="S/" />).replace(/<!-- -->/g, '');
  expect(html).toContain('S/12500.00');
  expect(html).toContain('S/1234.50');
  expect(html).toContain('>1200<');
  expect(html).not.toContain('$');
});
