// The stored customers for the intake form's picker: null while they are read, empty when they cannot be.
import { useEffect, useState } from 'react';
import { readAllCustomers } from '../store/reads';
import type { Customer } from '../store/types';

export function useCustomerList(): Customer[] | null {
  const [customers, setCustomers] = useState<Customer[] | null>(null);
  useEffect(() => {
    let alive = true;
    readAllCustomers().then(
      (list) => { if (alive) setCustomers(list); },
      () => { if (alive) setCustomers([]); },
    );
    return () => { alive = false; };
  }, []);
  return customers;
}
