// The right half of the counter: cart lines, customer, payment method, change, total and check-out.
import { Loader2, Minus, Plus, ShoppingCart, Trash2 } from 'lucide-react';
import { inputClass } from '../shared/formStyles';
import { MoneyInput } from '../shared/MoneyInput';
import type { CartLine, PaymentMethod } from '../store/types';
import { PAYMENT_METHODS, cartTotal, changeDue } from './cart';
import { moneyText } from '../shared/money';

interface CartPanelProps {
  cart: CartLine[];
  symbol: string;
  customerName: string;
  paymentMethod: PaymentMethod;
  tendered: string;
  checkingOut: boolean;
  error: string | null;
  onCustomerName: (name: string) => void;
  onPaymentMethod: (method: PaymentMethod) => void;
  onTendered: (text: string) => void;
  onQuantity: (partId: string, change: 1 | -1) => void;
  onRemove: (partId: string) => void;
  onEmpty: () => void;
  onCheckOut: () => void;
}

export function CartPanel(props: CartPanelProps) {
  const { cart, symbol, paymentMethod } = props;
  const total = cartTotal(cart);
  const showChange = paymentMethod === 'CASH' && total > 0;
  return (
    <section className="flex min-h-0 flex-col rounded-2xl border border-slate-700 bg-graphite-900 p-4 md:col-span-5">
      <div className="mb-3 flex items-center justify-between">
        <h3 className="flex items-center gap-2 font-bold"><ShoppingCart size={18} className="text-sky-400" />Carrito de Venta ({cart.length})</h3>
        {cart.length > 0 && (
          <button type="button" onClick={props.onEmpty} className="text-xs text-red-300 hover:underline">Vaciar</button>
        )}
      </div>
      <div data-testid="pos-cart-lines" className="min-h-0 flex-1 space-y-2 overflow-y-auto">
        {cart.length === 0 ? (
          <p className="p-6 text-center text-sm text-slate-500">
            El carrito está vacío. Haz clic en los repuestos o accesorios de la izquierda para agregarlos a la venta.
          </p>
        ) : cart.map((line) => (
          <div key={line.part.id} data-testid={`pos-cart-line-${line.part.id}`} className="rounded-xl border border-slate-800 bg-slate-950 p-2">
            <div className="flex items-start justify-between gap-2">
              <div className="min-w-0">
                <p className="truncate text-sm font-semibold">{line.part.name}</p>
                <p className="text-xs text-slate-500">{moneyText(line.part.sale_price, symbol)} c/u</p>
              </div>
              <button type="button" title="Quitar" onClick={() => props.onRemove(line.part.id)} className="rounded p-1 text-slate-500 hover:text-red-300">
                <Trash2 size={14} />
              </button>
            </div>
            <div className="mt-1 flex items-center justify-between">
              <div className="flex items-center gap-2">
                <button type="button" aria-label="-" onClick={() => props.onQuantity(line.part.id, -1)} className="rounded bg-slate-800 p-1"><Minus size={12} /></button>
                <span data-testid="pos-cart-quantity" className="w-6 text-center text-sm">{line.quantity}</span>
                <button type="button" aria-label="+" onClick={() => props.onQuantity(line.part.id, 1)} className="rounded bg-slate-800 p-1"><Plus size={12} /></button>
              </div>
              <span className="text-sm font-bold">{moneyText(line.part.sale_price * line.quantity, symbol)}</span>
            </div>
          </div>
        ))}
      </div>
      <div className="mt-3 space-y-3 border-t border-slate-800 pt-3">
        <input type="text" placeholder="Nombre de cliente (opcional)" value={props.customerName} data-testid="pos-customer-name"
          onChange={(event) => props.onCustomerName(event.target.value)} className={inputClass} />
        <div className="grid grid-cols-3 gap-2">
          {PAYMENT_METHODS.map(([method, label]) => (
            <button key={method} type="button" aria-pressed={paymentMethod === method} onClick={() => props.onPaymentMethod(method)}
              className={`rounded-lg px-2 py-2 text-xs font-semibold ${paymentMethod === method ? 'bg-sky-600 text-white' : 'bg-slate-800 text-slate-300 hover:bg-slate-700'}`}>
              {label}
            </button>
          ))}
        </div>
        {showChange && (
          <div className="flex items-center gap-3">
            <label className="flex flex-1 items-center gap-2 text-sm">
              Paga con:
              <MoneyInput placeholder={String(total)} value={props.tendered} data-testid="pos-tendered"
                onChange={(text) => props.onTendered(text)} className={inputClass} />
            </label>
            <span data-testid="pos-change" className="text-sm font-semibold text-emerald-300">
              Cambio: {moneyText(changeDue(props.tendered, total), symbol)}
            </span>
          </div>
        )}
        <div className="flex items-center justify-between">
          <span className="text-xs font-semibold tracking-wide text-slate-400">TOTAL A COBRAR</span>
          <span data-testid="pos-total" className="text-2xl font-black text-sky-300">{moneyText(total, symbol)}</span>
        </div>
        {props.error && <p role="alert" data-testid="pos-checkout-error" className="text-sm text-red-300">{props.error}</p>}
        <button type="button" disabled={cart.length === 0 || props.checkingOut} onClick={props.onCheckOut}
          className="flex w-full items-center justify-center gap-2 rounded-xl bg-emerald-600 py-3 font-bold text-white hover:bg-emerald-500 disabled:opacity-40">
          {props.checkingOut && <Loader2 size={18} className="animate-spin" />}Cobrar & Emitir Ticket
        </button>
      </div>
    </section>
  );
}
