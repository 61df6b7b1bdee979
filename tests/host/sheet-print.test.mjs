// The real host under Xvfb: the A4 service sheet, opened from the order list, prints through the
// web view's own print dialog (never the thermal printer); once that dialog is dismissed the
// sheet closes by itself.
import { execFileSync } from 'node:child_process';
import { check, runTests, withHost } from './lib/hostHarness.mjs';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

const ORDER = {
  id: 'wo_host_sheet', order_number: 'OT-2026-0301', customer_id: '', brand: 'Motorola', model: 'Moto G84', exact_model: 'XT2347-2',
  color: 'Azul', imei_or_serial: '', security_type: 'NONE', reported_issue: 'No enciende', technical_diagnosis: '', internal_notes: '',
  status: 'RECEIVED', checklist: {}, accessories: {}, used_parts: [], labor_price: 10, parts_total: 0, discount: 0, total_price: 10,
  advance_payment: 0, remaining_balance: 10, assigned_technician: '', warranty_days: 30, created_at: '2026-05-01T10:00:00.000Z',
  updated_at: '2026-05-01T10:00:00.000Z', synced: false,
};

async function until(what, probe, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    const value = await probe().catch(() => null);
    if (value) return value;
    await sleep(150);
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Names of the host's visible windows other than its main one. */
function otherWindows(pid) {
  try {
    return execFileSync('xdotool', ['search', '--onlyvisible', '--pid', String(pid)], { encoding: 'utf8' })
      .split('\n').filter(Boolean)
      .map((id) => ({ id, name: execFileSync('xdotool', ['getwindowname', id], { encoding: 'utf8' }).trim() }))
      .filter((window) => !window.name.startsWith('QUINTAVELLORO'));
  } catch {
    return [];
  }
}

await runTests({
  'the A4 sheet opens the web view\'s print dialog and closes after it': () => withHost({}, async (host) => {
    await host.waitForPage();
    await until('the settings row', () => host.evaluate(`new Promise((resolve) => {
      const open = indexedDB.open('QuintavelloroDB');
      open.onsuccess = () => {
        const db = open.result;
        try {
          const count = db.transaction('settings').objectStore('settings').count();
          count.onsuccess = () => { db.close(); resolve(count.result === 1); };
        } catch {
          db.close();
          resolve(false); // not created yet
        }
      };
      open.onerror = () => resolve(false);
    })`));
    await host.evaluate(`new Promise((resolve, reject) => {
      const open = indexedDB.open('QuintavelloroDB');
      open.onsuccess = () => {
        const tx = open.result.transaction(['settings', 'work_orders'], 'readwrite');
        const settings = tx.objectStore('settings');
        const get = settings.get('workshop_default');
        get.onsuccess = () => settings.put({ ...get.result, is_initial_setup_completed: true, pin_lock_enabled: false, technicians: [], tech_pin: '' });
        tx.objectStore('work_orders').put(${JSON.stringify(ORDER)});
        tx.oncomplete = () => { open.result.close(); localStorage.setItem('quintavelloro_initial_setup_completed', 'true'); setTimeout(() => location.reload(), 50); resolve(true); };
        tx.onerror = () => reject(String(tx.error));
      };
    })`);
    await sleep(500);
    await host.waitForPage();
    await until('the orders tab', () => host.evaluate(`(() => { const tab = document.querySelector('[data-testid=tab-orders]'); tab?.click(); return !!tab; })()`));
    await until('the order row', () => host.evaluate(`(() => {
      const row = [...document.querySelectorAll('tr')].find((r) => r.textContent.includes('OT-2026-0301'));
      row?.querySelector('button[title="Imprimir hoja técnica A4"]')?.click();
      return !!document.querySelector('#service-sheet-page');
    })()`));
    check(otherWindows(host.pid).length === 0, 'no other window before printing');

    // window.print() holds the page until the dialog is answered, so this click's answer comes only then.
    const clicked = host.evaluate(`[...document.querySelectorAll('button')].find((b) => b.textContent.trim() === 'Imprimir Hoja').click(), true`);
    const [dialog] = await until('the print dialog', async () => { const found = otherWindows(host.pid); return found.length > 0 && found; });
    console.log(`print dialog: "${dialog.name}"`);
    execFileSync('xdotool', ['windowfocus', '--sync', dialog.id]);
    execFileSync('xdotool', ['key', 'Escape']);
    check(await clicked, 'the click returns once the dialog is answered');
    await until('the print dialog to close', async () => otherWindows(host.pid).length === 0, 10000);
    await until('the sheet to close', () => host.evaluate(`!document.querySelector('#service-sheet-page')`), 10000);
    check(await host.evaluate(`document.body.textContent.includes('OT-2026-0301')`), 'the list is still shown');
  }),
});
