// Prints how long one keystroke's catalogue suggestions and one 48-column service receipt take.
// Loads the interface's own TypeScript modules through Vite's module loader.
import { performance } from 'node:perf_hooks';
import { createServer } from 'vite';

const server = await createServer({
  configFile: false,
  root: process.cwd(),
  logLevel: 'error',
  server: { middlewareMode: true, hmr: false, watch: null },
  appType: 'custom',
  // No dependency discovery: it would crawl the whole checkout, build folders included.
  optimizeDeps: { noDiscovery: true, entries: [] },
});

try {
  const { DEVICE_CATALOG } = await server.ssrLoadModule('/ui/store/catalog/index.ts');
  const { suggestDevices } = await server.ssrLoadModule('/ui/orders/deviceSuggestions.ts');
  const { buildServiceReceipt } = await server.ssrLoadModule('/ui/printing/serviceReceipt.ts');
  const { DEFAULT_WORKSHOP_SETTINGS, SAMPLE_WORK_ORDER } = await server.ssrLoadModule('/ui/store/defaults.ts');

  const catalog = DEVICE_CATALOG;
  console.log(`catalogue models: ${catalog.length}`);

  // Every prefix of a few typical queries is one keystroke.
  const queries = ['iphone 15 pro max', 's24 ultra', 'redmi note 13', 'moto g84', 'a3102', 'sm-a546', 'zzzz no match', 'galaxy'];
  const keystrokes = queries.flatMap((q) => Array.from({ length: q.length }, (_, i) => q.slice(0, i + 1)));
  suggestDevices(catalog, 'warm');
  const perQuery = [];
  for (const text of keystrokes) {
    const rounds = 50;
    const start = performance.now();
    for (let i = 0; i < rounds; i++) suggestDevices(catalog, text);
    perQuery.push({ text, ms: (performance.now() - start) / rounds });
  }
  perQuery.sort((a, b) => a.ms - b.ms);
  const median = perQuery[Math.floor(perQuery.length / 2)];
  const worst = perQuery[perQuery.length - 1];
  console.log(`suggestions per keystroke over ${keystrokes.length} keystrokes: median ${median.ms.toFixed(3)} ms, worst ${worst.ms.toFixed(3)} ms ("${worst.text}")`);

  const order = { ...SAMPLE_WORK_ORDER, labor_price: 40, parts_total: 110.5, discount: 5, total_price: 145.5, advance_payment: 20, remaining_balance: 125.5 };
  const rounds = 20000;
  let length = 0;
  const start = performance.now();
  for (let i = 0; i < rounds; i++) length += buildServiceReceipt(order, null, DEFAULT_WORKSHOP_SETTINGS, '80mm').length;
  const perReceipt = ((performance.now() - start) / rounds) * 1000;
  console.log(`48-column service receipt: ${perReceipt.toFixed(2)} µs per build (${length / rounds} characters)`);
} finally {
  await server.close();
}
