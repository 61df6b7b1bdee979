import { describe, expect, it } from 'vitest';
import { rejectionText } from './rejectionText';

describe('text of a failed host call', () => {
  it.each<[string, unknown, string]>([
    ['a text', 'Impresora no encontrada', 'Impresora no encontrada'],
    ['an error', new TypeError('cyclic'), 'cyclic'],
    ['an object with a message', { message: 'sin papel' }, 'sin papel'],
    ['an object without one', { code: 5 }, '[object Object]'],
    ['a number', 3, '3'],
    ['nothing', undefined, ''],
    ['null', null, ''],
  ])('from %s', (_name, error, text) => {
    expect(rejectionText(error)).toBe(text);
  });
});
