// The template file offered by the import dialog.
import { offerDownload } from '../../shared/download';

export const IMPORT_TEMPLATE_NAME = 'plantilla_inventario_quintavelloro.csv';

const TEMPLATE_HEADER = ['nombre', 'sku', 'barcode', 'categoria', 'marca', 'modelos_compatibles', 'costo', 'precio_venta', 'stock', 'stock_minimo', 'ubicacion'];
const TEMPLATE_ROWS = [
  ['Pantalla OLED iPhone 13 Original', 'SCR-IPH13-ORIG', '7501234567890', 'SCREEN', 'Apple', 'iPhone 13, iPhone 13 Pro', '45.00', '85.00', '5', '2', 'Gaveta A-12'],
  ['Batería Samsung Galaxy A54 5000mAh', 'BAT-SAM-A54', '7509876543210', 'BATTERY', 'Samsung', 'Galaxy A54, SM-A546B', '12.50', '25.00', '10', '3', 'Estante B-04'],
  ['Cable Flex de Carga Xiaomi Redmi Note 12', 'FLX-RED-N12', '', 'CHARGING_PORT', 'Xiaomi', 'Redmi Note 12 4G, 23021RAAEG', '4.00', '12.00', '8', '2', 'Cajón Carga #2'],
];

/** The template's text: a bare header line, then quoted data lines; "\n" between lines, none at the end. */
export const IMPORT_TEMPLATE_CSV = [
  TEMPLATE_HEADER.join(','),
  ...TEMPLATE_ROWS.map((row) => row.map((field) => `"${field}"`).join(',')),
].join('\n');

/** Downloads the template as UTF-8 without a byte-order mark. */
export function downloadImportTemplate(): void {
  offerDownload(new Blob([new TextEncoder().encode(IMPORT_TEMPLATE_CSV)], { type: 'text/csv' }), IMPORT_TEMPLATE_NAME);
}
