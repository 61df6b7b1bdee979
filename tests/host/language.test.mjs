// The real host speaks Spanish whatever the system's language: the web view's language, its own
// form-check messages and the dates the page formats without a locale; the page's alert and
// confirm boxes are the host's own dialogs, titled with the program's name, with Spanish buttons.
import { check, equal, runTests, withHost } from './lib/hostHarness.mjs';
import { until } from './lib/hostPage.mjs';
import { pressIn, waitForDialog, waitForNoDialog } from './lib/hostWindows.mjs';

const SYSTEM_LANGUAGES = {
  'no system language (C locale)': { LC_ALL: 'C', LANG: '', LANGUAGE: '' },
  'a Spanish locale that is not installed': { LC_ALL: '', LANG: 'es_MX.UTF-8', LANGUAGE: '' },
};

// Answering a dialog: the key pressed in it, and what the page's call returns.
const ANSWERS = [
  ['confirm', 'Escape', false],
  ['confirm', 'Return', true],
  ['alert', 'Return', null],
];

await runTests(Object.fromEntries(Object.entries(SYSTEM_LANGUAGES).map(([name, env]) => [
  `with ${name} the web view speaks Spanish and the page's boxes are the host's Spanish dialogs`,
  () => withHost({ env }, async (host) => {
    await host.waitForPage();
    const page = await host.evaluate(`(() => {
      const field = document.createElement('input');
      field.required = true;
      return { language: navigator.language, check: field.validationMessage,
               date: new Date(2026, 11, 18, 8, 52).toLocaleDateString() };
    })()`);
    check(page.language.startsWith('es'), `navigator.language ${page.language}`);
    equal(page.check, 'Rellene este campo', 'the form-check message');
    equal(page.date, '18/12/2026', 'a date formatted without a locale');

    for (const [kind, key, expected] of ANSWERS) {
      await host.evaluate(`(window.__answer = 'pending', setTimeout(() => { window.__answer = ${kind}('¿Eliminar la pieza?') ?? null; }, 300), true)`);
      pressIn(await waitForDialog(host.pid, 'QUINTAVELLORO'), key);
      // The page waits for the answer: look at it only once the dialog is gone.
      await waitForNoDialog(host.pid, 'QUINTAVELLORO');
      await until(host, `window.__answer !== 'pending'`, `the ${kind} answered with ${key}`);
      equal(await host.evaluate('window.__answer'), expected, `${kind} answered with ${key}`);
    }
  }),
])));
