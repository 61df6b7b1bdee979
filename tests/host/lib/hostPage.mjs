// Driving the interface inside the real host: page-side helpers, waiting for a condition, and
// opening the interface as administrator with chosen settings.
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

/** Page-side helpers, evaluated once per page load. */
export const PAGE_HELPERS = `(window.qvTest = {
  db(run) {
    return new Promise((resolve, reject) => {
      const open = indexedDB.open('QuintavelloroDB');
      open.onerror = () => reject(String(open.error));
      open.onsuccess = () => { const db = open.result; run(db).then((v) => { db.close(); resolve(v); }, (e) => { db.close(); reject(String(e)); }); };
    });
  },
  request(r) { return new Promise((resolve, reject) => { r.onsuccess = () => resolve(r.result); r.onerror = () => reject(r.error); }); },
  button(text) { return [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === text); },
  type(el, value) {
    const proto = el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype;
    Object.getOwnPropertyDescriptor(proto, 'value').set.call(el, value);
    el.dispatchEvent(new Event('input', { bubbles: true }));
  },
}, true)`;

export async function until(host, expression, what, timeoutMs = 20000) {
  const deadline = Date.now() + timeoutMs;
  while (Date.now() < deadline) {
    if (await host.evaluate(expression).catch(() => false)) return;
    await sleep(100);
  }
  throw new Error(`timed out waiting for ${what}`);
}

/** Opens the interface as administrator (setup done, lock off) with these settings changes. */
export async function openAsAdministrator(host, settingsChanges) {
  await host.waitForPage();
  await host.evaluate(PAGE_HELPERS);
  await until(host, `qvTest.db(async (db) => (await qvTest.request(db.transaction('settings').objectStore('settings').count())) === 1)`, 'the settings row');
  await host.evaluate(`qvTest.db(async (db) => {
    const store = db.transaction('settings', 'readwrite').objectStore('settings');
    const row = await qvTest.request(store.get('workshop_default'));
    await qvTest.request(store.put({ ...row, is_initial_setup_completed: true, pin_lock_enabled: false, technicians: [], tech_pin: '',
      ...${JSON.stringify(settingsChanges)} }));
  }).then(() => { localStorage.setItem('quintavelloro_initial_setup_completed', 'true'); setTimeout(() => location.reload(), 50); return true; })`);
  await sleep(500);
  await host.waitForPage();
  await host.evaluate(PAGE_HELPERS);
  await until(host, `!!qvTest.button('Recibir Equipo')`, 'the header');
}


/** From the unlocked interface: opens the inventory screen and its import dialog. */
export async function openInventoryImport(host) {
  await host.evaluate(`document.querySelector('[data-testid=tab-inventory]').click(), true`);
  await until(host, `!!document.querySelector('[data-testid=import-inventory-btn]')`, 'the inventory screen');
  await host.evaluate(`document.querySelector('[data-testid=import-inventory-btn]').click(), true`);
  await until(host, `!!document.querySelector('[data-testid=drop-zone]')`, 'the import dialog');
}
