// The counter ("Punto de Venta / Caja"): sell parts from the inventory, record petty-cash expenses,
// and, for the administrator, open the daily cash closing.
import { Calculator, ScanLine, Search, Wallet } from 'lucide-react';
import { useCallback, useEffect, useRef, useState } from 'react';
import { inputClass } from '../shared/formStyles';
import type { CartLine, InventoryItem, PaymentMethod, SaleReceipt, UserRole, WorkshopSettings } from '../store/types';
import { CartPanel } from './CartPanel';
import { CATEGORY_CHIPS, addToCart, changeCartQuantity, findScannedPart, removeCartLine, visibleParts, type CategoryFilter } from './cart';
import { CashClosingDialog } from './CashClosingDialog';
import { SALE_FAILED_MESSAGE, checkOutSale } from './checkOutSale';
import { ExpenseDialog } from './ExpenseDialog';
import { PartsGrid } from './PartsGrid';
import { SaleReceiptDialog } from './SaleReceiptDialog';
import { readPartsOrNone, readPartsWithCode } from './tillReads';
import { useBarcodeScanner } from '../shared/useBarcodeScanner';

export const SCAN_NOTICE_MS = 3000;

export interface CounterSalesProps {
  settings: WorkshopSettings;
  userRole?: UserRole;
}

export function CounterSales({ settings, userRole = 'ADMIN' }: CounterSalesProps) {
  const symbol = settings.currency_symbol;
  const [parts, setParts] = useState<InventoryItem[]>([]);
  const [search, setSearch] = useState('');
  const [category, setCategory] = useState<CategoryFilter>('ALL');
  const [cart, setCartState] = useState<CartLine[]>([]);
  const cartRef = useRef<CartLine[]>([]);
  const [paymentMethod, setPaymentMethod] = useState<PaymentMethod>('CASH');
  const [customerName, setCustomerName] = useState('');
  const [tendered, setTendered] = useState('');
  const [checkingOut, setCheckingOut] = useState(false);
  const checkingOutRef = useRef(false);
  const [checkOutError, setCheckOutError] = useState<string | null>(null);
  const [expenseOpen, setExpenseOpen] = useState(false);
  const [expense, setExpense] = useState({ amount: '', concept: '' });
  const [closingOpen, setClosingOpen] = useState(false);
  const [receipt, setReceipt] = useState<SaleReceipt | null>(null);
  const [scanNotice, setScanNotice] = useState<string | null>(null);
  const noticeTimers = useRef(new Set<ReturnType<typeof setTimeout>>());

  const setCart = (next: CartLine[]) => {
    cartRef.current = next;
    setCartState(next);
  };

  const reloadParts = useCallback(async () => setParts(await readPartsOrNone()), []);

  useEffect(() => {
    void reloadParts();
    const timers = noticeTimers.current;
    return () => timers.forEach(clearTimeout);
  }, [reloadParts]);

  const showNotice = (text: string) => {
    setScanNotice(text);
    const timer = setTimeout(() => {
      noticeTimers.current.delete(timer);
      setScanNotice(null);
    }, SCAN_NOTICE_MS);
    noticeTimers.current.add(timer);
  };

  /** One unit of `part` into the cart, or its alert; tells whether the unit went in. */
  const addPart = (part: InventoryItem): boolean => {
    const outcome = addToCart(cartRef.current, part);
    if (outcome.refusal !== null) {
      window.alert(outcome.refusal);
      return false;
    }
    setCart(outcome.cart);
    return true;
  };

  const onScan = async (scanned: string) => {
    const code = scanned.trim();
    if (code === '') return;
    const part = findScannedPart(await readPartsWithCode(code), code);
    if (!part) showNotice(`Código no encontrado: ${code}`);
    else if (addPart(part)) showNotice(`Escaneado: ${part.name} (+1 al carrito)`);
  };
  useBarcodeScanner({ onScan: (code) => void onScan(code) });

  const checkOut = async () => {
    if (cartRef.current.length === 0 || checkingOutRef.current) return;
    checkingOutRef.current = true;
    setCheckingOut(true);
    setCheckOutError(null);
    try {
      const sale = await checkOutSale({ cart: cartRef.current, paymentMethod, customerName });
      setReceipt(sale);
      setCart([]);
      setTendered('');
      setCustomerName('');
      await reloadParts();
    } catch (error) {
      console.error('Error recording counter sale:', error);
      setCheckOutError(SALE_FAILED_MESSAGE);
    } finally {
      checkingOutRef.current = false;
      setCheckingOut(false);
    }
  };

  const shown = visibleParts(parts, category, search);

  return (
    <div className="grid grid-cols-1 gap-4 md:grid-cols-12" style={{ height: 'max(480px, calc(100vh - 140px))' }} data-testid="counter-sales">
      <section className="flex min-h-0 flex-col rounded-2xl border border-slate-700 bg-graphite-900 p-4 md:col-span-7">
        <div className="mb-3 flex flex-wrap items-center justify-between gap-2">
          <div className="flex items-center gap-2">
            <h2 className="text-lg font-bold">Venta Directa & Repuestos en Mostrador</h2>
            <span data-testid="scanner-status-pos" className="flex items-center gap-1 rounded-full bg-emerald-500/15 px-2 py-0.5 text-[11px] font-semibold text-emerald-300">
              <ScanLine size={12} />Lector Láser Activo
            </span>
          </div>
          <div className="flex gap-2">
            {userRole === 'ADMIN' && (
              <button type="button" data-testid="pos-closing-btn" onClick={() => setClosingOpen(true)}
                className="flex items-center gap-1 rounded-lg bg-slate-800 px-3 py-1.5 text-xs font-semibold hover:bg-slate-700">
                <Calculator size={14} />Cierre de Caja (Arqueo)
              </button>
            )}
            <button type="button" onClick={() => setExpenseOpen(true)}
              className="flex items-center gap-1 rounded-lg bg-red-600/80 px-3 py-1.5 text-xs font-semibold text-white hover:bg-red-500">
              <Wallet size={14} />Registrar Gasto de Caja
            </button>
          </div>
        </div>
        <div className="relative mb-2">
          <Search size={16} className="pointer-events-none absolute left-3 top-2.5 text-slate-500" />
          <input type="text" value={search} onChange={(event) => setSearch(event.target.value)} data-testid="pos-search"
            placeholder="Buscar por código de barra, SKU o nombre de accesorio / repuesto..." className={`${inputClass} pl-9`} />
        </div>
        {/* The scan notice has its line kept free, so the grid below stays put when it comes and goes. */}
        <div className="mb-2 h-8 shrink-0">
          {scanNotice && (
            <p data-testid="pos-scan-notification" className="truncate rounded-lg bg-sky-500/15 px-3 py-1.5 text-sm text-sky-200" title={scanNotice}>{scanNotice}</p>
          )}
        </div>
        <div className="mb-3 flex flex-wrap gap-1.5">
          {CATEGORY_CHIPS.map(([id, label]) => (
            <button key={id} type="button" aria-pressed={category === id} onClick={() => setCategory(id)}
              className={`rounded-full px-3 py-1 text-xs font-semibold ${category === id ? 'bg-sky-600 text-white' : 'bg-slate-800 text-slate-300 hover:bg-slate-700'}`}>
              {label}
            </button>
          ))}
        </div>
        <PartsGrid parts={shown} currencySymbol={symbol} onPick={addPart} />
      </section>

      <CartPanel cart={cart} symbol={symbol} customerName={customerName} paymentMethod={paymentMethod} tendered={tendered}
        checkingOut={checkingOut} error={checkOutError} onCustomerName={setCustomerName} onPaymentMethod={setPaymentMethod}
        onTendered={setTendered} onQuantity={(id, change) => setCart(changeCartQuantity(cartRef.current, id, change))}
        onRemove={(id) => setCart(removeCartLine(cartRef.current, id))} onEmpty={() => setCart([])} onCheckOut={() => void checkOut()} />

      {receipt && <SaleReceiptDialog sale={receipt} settings={settings} onClose={() => setReceipt(null)} />}
      {expenseOpen && (
        <ExpenseDialog currencySymbol={symbol} amount={expense.amount} concept={expense.concept}
          onChange={(fields) => setExpense((current) => ({ ...current, ...fields }))}
          onClose={() => setExpenseOpen(false)}
          onRecorded={() => {
            setExpenseOpen(false);
            setExpense({ amount: '', concept: '' });
          }} />
      )}
      {userRole === 'ADMIN' && closingOpen && <CashClosingDialog settings={settings} onClose={() => setClosingOpen(false)} />}
    </div>
  );
}
