// The daily cash-closing receipt as thermal-printer text with inline ESC/POS codes.
import type { CashClosing, WorkshopSettings } from '../store/types';
import { ESC_ALIGN_CENTER, ESC_ALIGN_LEFT, ESC_BOLD_OFF, ESC_BOLD_ON } from './escpos';
import { fitLine, formatLocalTime, money, receiptColumns } from './receiptFormat';

function stateLine(difference: number, cur: string, width: number): string {
  if (difference === 0) return fitLine('ESTADO CAJA:', 'CUADRADA (0.00)', width);
  if (difference > 0) return fitLine('SOBRANTE DE CAJA:', '+' + money(difference, cur), width);
  return fitLine('FALTANTE DE CAJA:', '-' + money(Math.abs(difference), cur), width);
}

export function buildClosingReceipt(closing: CashClosing, settings: WorkshopSettings, widthText = '80mm'): string {
  const width = receiptColumns(widthText);
  const dashes = '-'.repeat(width);
  const equals = '='.repeat(width);
  const signatureRule = '_'.repeat(Math.min(22, width - 8));
  const cur = settings.currency_symbol;
  const incomes = closing.income_breakdown;
  const expenses = closing.expense_breakdown;
  const lines: string[] = [];
  const add = (line: string, when = true) => { if (when) lines.push(line); };
  const heading = (text: string) => ESC_BOLD_ON + text + ESC_BOLD_OFF;

  add(ESC_ALIGN_CENTER);
  add(ESC_BOLD_ON);
  add((settings.name ?? '').toUpperCase());
  add('CIERRE DE CAJA DIARIO (ARQUEO)');
  add(ESC_BOLD_OFF);
  add(`Fecha Cierre: ${closing.closing_date}`);
  add(`Hora: ${formatLocalTime(closing.created_at)}`);
  add(`Responsable: ${closing.technician_name}`);
  add(equals);
  add(ESC_ALIGN_LEFT);
  add(heading('INGRESOS REGISTRADOS:'));
  add(fitLine('Abonos Iniciales OT:', money(incomes.repair_advances, cur), width));
  add(fitLine('Cobros Entregas OT:', money(incomes.repair_deliveries, cur), width));
  add(fitLine('Ventas Mostrador POS:', money(incomes.direct_sales, cur), width));
  add(dashes);
  add(ESC_BOLD_ON);
  add(fitLine('TOTAL INGRESOS (+):', money(closing.total_incomes, cur), width));
  add(ESC_BOLD_OFF);
  add(equals);
  add(heading('EGRESOS / SALIDAS DE CAJA:'));
  add(fitLine('Caja Chica / Gastos:', money(expenses.petty_cash_expenses, cur), width));
  add(fitLine('Compras Repuestos:', money(expenses.parts_purchases, cur), width), expenses.parts_purchases > 0);
  add(fitLine('Retiros Autorizados:', money(expenses.withdrawals, cur), width), expenses.withdrawals > 0);
  add(dashes);
  add(ESC_BOLD_ON);
  add(fitLine('TOTAL EGRESOS (-):', money(closing.total_expenses, cur), width));
  add(ESC_BOLD_OFF);
  add(equals);
  add(ESC_BOLD_ON);
  add(fitLine('TOTAL ESPERADO:', money(closing.expected_cash, cur), width));
  add(fitLine('EFECTIVO REAL DECLARADO:', money(closing.actual_cash, cur), width));
  add(dashes);
  add(stateLine(closing.difference, cur, width));
  add(ESC_BOLD_OFF);
  add(equals);
  if (closing.notes) {
    add('Observaciones:');
    add(`"${closing.notes}"`);
    add(dashes);
  }
  add(ESC_ALIGN_CENTER);
  add('\n\n');
  add(signatureRule);
  add(`Firma Tecnico: ${closing.technician_name}`);
  add('\n\n');
  add(signatureRule);
  add('Firma Administrador / Supervisor');
  add('\n');
  add('QUINTAVELLORO v1.0 — Control Financiero');
  return lines.join('\n');
}
