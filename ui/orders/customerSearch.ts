// Finding a stored customer by name, phone or document in the intake form.
import type { Customer } from '../store/types';

export const MAX_CUSTOMER_MATCHES = 10;

/** The first matches in table order; a blank text matches everyone. */
export function matchCustomers(customers: readonly Customer[], searchText: string, limit = MAX_CUSTOMER_MATCHES): Customer[] {
  const needle = searchText.trim().toLowerCase();
  if (needle === '') return customers.slice(0, limit);
  const has = (field: unknown) => typeof field === 'string' && field.toLowerCase().includes(needle);
  const matches: Customer[] = [];
  // Stops at the limit: a workshop's whole customer list is read only when few match.
  for (const customer of customers) {
    if (matches.length >= limit) break;
    if (has(customer.name) || has(customer.phone) || has(customer.document_id)) matches.push(customer);
  }
  return matches;
}

/** Which new-customer input the "register with these details" button fills: digits go to the phone. */
export function registrationField(searchText: string): { field: 'name' | 'phone'; value: string } {
  const value = searchText.trim();
  return { field: /^\d+$/.test(value) ? 'phone' : 'name', value };
}
