// Logo checks: the size limit first, then the content must be an image of the offered kinds.
import { describe, expect, it } from 'vitest';
import { checkLogoFile, LOGO_MAX_BYTES, MSG_LOGO_NOT_IMAGE, MSG_LOGO_TOO_LARGE, readLogoAsDataUrl } from './logoFile';

const PNG = [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a];
const JPEG = [0xff, 0xd8, 0xff, 0xe0];
const WEBP = [...Buffer.from('RIFF'), 0, 0, 0, 0, ...Buffer.from('WEBPVP8 ')];

/** A file of exactly `size` bytes that starts with `head`. */
function file(head: number[] | string, size: number, type = ''): Blob {
  const bytes = new Uint8Array(size);
  bytes.set(typeof head === 'string' ? Buffer.from(head) : head);
  return new Blob([bytes], { type });
}

describe('the logo checks', () => {
  it.each<[string, Blob, string | { type: string }]>([
    ['a PNG of exactly 2 MB', file(PNG, LOGO_MAX_BYTES), { type: 'image/png' }],
    ['a PNG one byte over 2 MB', file(PNG, LOGO_MAX_BYTES + 1), MSG_LOGO_TOO_LARGE],
    ['50 MB', file(PNG, 50 * 1024 * 1024), MSG_LOGO_TOO_LARGE],
    ['a JPEG', file(JPEG, 2000), { type: 'image/jpeg' }],
    ['a WEBP', file(WEBP, 2000), { type: 'image/webp' }],
    ['an SVG with a declaration and a comment', file('<?xml version="1.0"?>\n<!-- logo -->\n<svg xmlns="http://www.w3.org/2000/svg"></svg>', 90),
      { type: 'image/svg+xml' }],
    ['a text file named as a PNG', file('hola, esto no es una imagen', 100, 'image/png'), MSG_LOGO_NOT_IMAGE],
    ['an HTML page', file('<html><script>alert(1)</script></html>', 100, 'image/svg+xml'), MSG_LOGO_NOT_IMAGE],
    ['a PDF', file('%PDF-1.7', 500, 'application/pdf'), MSG_LOGO_NOT_IMAGE],
    ['an empty file', file([], 0, 'image/png'), MSG_LOGO_NOT_IMAGE],
  ])('%s', async (_, logo, expected) => {
    const check = await checkLogoFile(logo);
    expect(check).toEqual(typeof expected === 'string' ? { error: expected } : expected);
  });

  it('reads the logo as a data URL of the kind its content shows', async () => {
    const url = await readLogoAsDataUrl(file(PNG, 16, 'application/octet-stream'), 'image/png');
    expect(url).toBe(`data:image/png;base64,${Buffer.from([...PNG, 0, 0, 0, 0, 0, 0, 0, 0]).toString('base64')}`);
  });
});
