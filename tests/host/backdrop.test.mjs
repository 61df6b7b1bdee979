// The dark, blurred layers in the real host under Xvfb. The web view draws in software and paints no
// backdrop filter there, so what lies behind an open layer carries the blur itself: the setup
// wizard's layer at a first start and the global search's over the dashboard blur what is behind
// them, never themselves, and the page is sharp again once the layer closes.
import { check, runTests, withHost } from './lib/hostHarness.mjs';
import { openAsAdministrator, until } from './lib/hostPage.mjs';

// What the page shows of the open layer and of the marks on what lies behind it.
const LAYER_STATE = `(() => {
  const layer = document.querySelector('[class*="backdrop-blur"]');
  const marked = [...document.querySelectorAll('[data-behind-layer]')];
  const header = [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Soporte');
  const blurredHeader = header?.closest('[data-behind-layer]');
  return {
    layer: layer !== null,
    marked: marked.length,
    layerMarked: layer !== null && (layer.closest('[data-behind-layer]') !== null || layer.querySelector('[data-behind-layer]') !== null),
    headerFilter: blurredHeader ? getComputedStyle(blurredHeader).filter : 'none',
  };
})()`;

await runTests({
  'the wizard\'s and the global search\'s layers blur what is behind them, and the page is sharp once they close': () =>
    withHost({}, async (host) => {
      await host.waitForPage();
      await until(host, `!!document.querySelector('[data-testid=initial-setup-modal-overlay]')`, 'the setup wizard');
      let state = await host.evaluate(LAYER_STATE);
      check(state.marked > 0 && !state.layerMarked, `wizard: ${JSON.stringify(state)}`);
      check(/blur\(4px\)/.test(state.headerFilter), `wizard: the header behind it is not blurred: ${JSON.stringify(state)}`);

      await openAsAdministrator(host, {});
      state = await host.evaluate(LAYER_STATE);
      check(!state.layer && state.marked === 0, `no layer open, yet: ${JSON.stringify(state)}`);

      await host.evaluate(`[...document.querySelectorAll('button')].find((b) => /Buscar OT, cliente, DNI/.test(b.textContent)).click(), true`);
      await until(host, `!!document.querySelector('input[aria-label="Búsqueda global"]')`, 'the global search');
      state = await host.evaluate(LAYER_STATE);
      check(state.layer && state.marked > 0 && !state.layerMarked, `global search: ${JSON.stringify(state)}`);
      check(/blur\(4px\)/.test(state.headerFilter), `global search: the header behind it is not blurred: ${JSON.stringify(state)}`);

      await host.evaluate(`window.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape' })), true`);
      await until(host, `!document.querySelector('input[aria-label="Búsqueda global"]')`, 'the global search to close');
      state = await host.evaluate(LAYER_STATE);
      check(!state.layer && state.marked === 0, `after closing: ${JSON.stringify(state)}`);
    }),
});
