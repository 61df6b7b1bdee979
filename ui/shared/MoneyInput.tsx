// The one input for an amount of money: a text field with the decimal keypad, read by readMoney.
import { useLayoutEffect, useRef, type InputHTMLAttributes } from 'react';
import { readMoney, tidyMoneyText } from './money';

export type MoneyInputProps = Omit<InputHTMLAttributes<HTMLInputElement>, 'type' | 'value' | 'onChange' | 'inputMode'> & {
  /** The text as typed. */
  value: string;
  /** The new text, a leading 0 already gone, and its amount (null while it is not a valid amount). */
  onChange: (text: string, amount: number | null) => void;
};

/**
 * A text field, not a number field: the desktop web view reads "45,50" as nothing and Chromium as
 * 4550. A text that is not a valid amount marks the field invalid with the reason, so the form's own
 * check stops a submission and says why.
 */
export function MoneyInput({ value, onChange, ...input }: MoneyInputProps) {
  const ref = useRef<HTMLInputElement>(null);
  const problem = readMoney(value).error ?? '';
  useLayoutEffect(() => ref.current?.setCustomValidity(problem), [problem]);
  return (
    <input
      {...input}
      ref={ref}
      type="text"
      inputMode="decimal"
      autoComplete="off"
      value={value}
      onChange={(event) => {
        const text = tidyMoneyText(event.target.value);
        onChange(text, readMoney(text).value);
      }}
    />
  );
}
