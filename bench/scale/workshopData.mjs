// What the benchmarks of a workshop after years of use share: the years of data put straight into
// the page's database, and the time of each keystroke (serving dist/ and long tasks: ../lib/chromiumPage.mjs).

/**
 * Fills the open page's database (the interface must have created it): `customers` customers,
 * `orders` work orders (every fifth RECEIVED and not yet ready, the others DELIVERED), `queued` queued changes,
 * `technicians` technician accounts, `movements` cash movements (`perDay`, 36 unless given, each local
 * day up to today, 10 minutes apart from midnight), `parts` inventory items (every tenth below its minimum stock), the
 * administrator PIN `adminPin`, setup done and the PIN lock on; the next reload starts on the
 * lock screen.
 */
export async function fillWorkshop(page, sizes) {
  await page.evaluate(fillWorkshopInPage, sizes);
  await page.evaluate(() => localStorage.setItem('quintavelloro_initial_setup_completed', 'true'));
}

/** The same filling as an expression for any page driver (the real host's inspector included). */
export const fillExpression = (sizes) =>
  `(${fillWorkshopInPage})(${JSON.stringify(sizes)}).then(() => { localStorage.setItem('quintavelloro_initial_setup_completed', 'true'); return true; })`;

/** The page's side of `fillWorkshop`, self-contained, for a driver that evaluates its source (the host's inspector). */
export async function fillWorkshopInPage({ customers, orders, queued, technicians, adminPin, movements = 0, parts = 0, perDay = 36 }) {
  {
    const db = await new Promise((resolve, reject) => {
      const request = indexedDB.open('QuintavelloroDB');
      request.onsuccess = () => resolve(request.result);
      request.onerror = () => reject(request.error);
    });
    const done = (tx) => new Promise((resolve, reject) => { tx.oncomplete = resolve; tx.onerror = () => reject(tx.error); });
    const read = (store, key) => new Promise((resolve) => {
      const request = db.transaction(store).objectStore(store).get(key);
      request.onsuccess = () => resolve(request.result);
    });
    const sampleOrder = await new Promise((resolve) => {
      const request = db.transaction('work_orders').objectStore('work_orders').getAll();
      request.onsuccess = () => resolve(request.result[0]);
    });
    const settings = await read('settings', 'workshop_default');
    const names = ['María', 'José', 'Ana', 'Luis', 'Carmen', 'Pedro', 'Lucía', 'Jorge', 'Elena', 'Andrés'];
    const surnames = ['Pérez', 'González', 'Rodríguez', 'Martínez', 'López', 'Sánchez', 'Ramírez', 'Torres', 'Flores', 'Rivas'];
    const day = (i) => new Date(Date.UTC(2019, 0, 1) + i * 3_600_000).toISOString();

    let tx = db.transaction(['customers', 'settings'], 'readwrite');
    for (let i = 0; i < customers; i++) {
      tx.objectStore('customers').put({
        id: `cust_bench_${i}`, name: `${names[i % 10]} ${surnames[(i / 10 | 0) % 10]} ${i}`,
        phone: `0414${String(5_000_000 + i)}`, document_id: `V-${10_000_000 + i}`, created_at: day(i),
      });
    }
    tx.objectStore('settings').put({
      ...settings, name: 'Taller Años de Uso', admin_pin: adminPin, is_initial_setup_completed: true, pin_lock_enabled: true,
      technicians: Array.from({ length: technicians }, (_, i) => ({
        id: `tech_${i}`, name: `Técnico ${i}`, pin: String(100_000 + i), active: i % 7 !== 0, created_at: day(i),
      })),
    });
    await done(tx);
    for (let start = 0; start < orders; start += 10_000) {
      tx = db.transaction('work_orders', 'readwrite');
      for (let i = start; i < Math.min(orders, start + 10_000); i++) {
        tx.objectStore('work_orders').put({
          ...sampleOrder, id: `wo_bench_${i}`, order_number: `OT-${2019 + (i / 12_000 | 0)}-${String(i + 2).padStart(4, '0')}`,
          customer_id: `cust_bench_${i % customers}`, status: i % 5 ? 'DELIVERED' : 'RECEIVED', created_at: day(i), updated_at: day(i),
          ready_at: i % 5 ? day(i + 48) : undefined,
        });
      }
      await done(tx);
    }
    tx = db.transaction('sync_queue', 'readwrite');
    for (let i = 0; i < queued; i++) {
      tx.objectStore('sync_queue').add({
        entity: 'work_orders', action: 'UPDATE', record_id: `wo_bench_${i}`,
        data: { ...sampleOrder, id: `wo_bench_${i}` }, client_timestamp: day(i),
      });
    }
    await done(tx);
    const types = ['REPAIR_ADVANCE', 'REPAIR_PAYMENT', 'DIRECT_SALE', 'DIRECT_SALE', 'EXPENSE', 'WITHDRAWAL'];
    const today = new Date();
    const midnight = new Date(today.getFullYear(), today.getMonth(), today.getDate()).getTime();
    for (let start = 0; start < movements; start += 10_000) {
      tx = db.transaction('cash_movements', 'readwrite');
      for (let i = start; i < Math.min(movements, start + 10_000); i++) {
        const daysBack = Math.floor((movements - 1 - i) / perDay);
        tx.objectStore('cash_movements').put({
          id: `mov_bench_${String(i).padStart(6, '0')}`, type: types[i % types.length], amount: 5 + (i % 40),
          payment_method: i % 3 ? 'CASH' : 'CARD', description: `Movimiento ${i}`,
          created_at: new Date(midnight - daysBack * 86_400_000 + (i % perDay) * 600_000).toISOString(), synced: true,
        });
      }
      await done(tx);
    }
    tx = db.transaction('inventory', 'readwrite');
    for (let i = 0; i < parts; i++) {
      tx.objectStore('inventory').put({
        id: `part_bench_${String(i).padStart(5, '0')}`, sku: `SKU-${i}`, barcode: `750${String(i).padStart(10, '0')}`, name: `Repuesto ${i}`,
        category: 'OTHER', brand: 'Genérico', compatible_models: [], cost_price: 3, sale_price: 9, stock: i % 10 ? 20 : 1, min_stock: 2,
        synced: true, updated_at: day(i),
      });
    }
    await done(tx);
    db.close();
  }
}

/** In the page: `char` typed at the end of the input `selector` finds; its time until the next painted frame. */
export async function typeKeyInPage({ selector, char }) {
  const input = document.querySelector(selector);
  const start = performance.now();
  const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set;
  setter.call(input, input.value + char);
  input.dispatchEvent(new Event('input', { bubbles: true }));
  await new Promise((resolve) => requestAnimationFrame(() => setTimeout(resolve)));
  return performance.now() - start;
}

/** Types `text` one character at a time into the input `selector` finds; each keystroke's time until the next paint. */
export async function typePerKey(page, selector, text) {
  const perKey = [];
  for (const char of text) perKey.push(await page.evaluate(typeKeyInPage, { selector, char }));
  return perKey;
}
