// The order list's error line about one order (a status change that could not be saved). It stays
// while the user keeps working on that order, and goes once they act on another one.

export interface OrderErrorLine {
  orderId: string;
  text: string;
}

/** The error line after the user acts on an order: a line about another order goes. */
export function errorLineAfterAction(line: OrderErrorLine | null, actedOnOrderId: string): OrderErrorLine | null {
  return line !== null && line.orderId !== actedOnOrderId ? null : line;
}
