// Finding a stored customer by name, phone or document in the intake form.
import type { Customer } from '../store/types';

export const MAX_CUSTOMER_MATCHES = 10;

/** The first matches in table order; a blank text matches everyone. */
export function matchCustomers(customers: readonly Customer[], searchText: string, limit = MAX_CUSTOMER_MATCHES): Customer[] {
  const needle = searchText.trim().toLowerCase();
  const matches = needle === ''
    ? customers
    : customers.filter((c) => [c.name, c.phone, c.document_id].some((field) => (field ?? '').toLowerCase().includes(needle)));
  return matches.slice(0, limit);
}

/** Which new-customer input the "register with these details" button fills: digits go to the phone. */
export function registrationField(searchText: string): { field: 'name' | 'phone'; value: string } {
  const value = searchText.trim();
  return { field: /^\d+$/.test(value) ? 'phone' : 'name', value };
}
