// The workshop logo travels inside the settings row as a data URL, so it is checked before it is
// taken: at most 2 MB, and really an image of one of the offered kinds (judged by its content,
// not by its name), so the header and the receipts never show a broken picture.

export const LOGO_ACCEPT = 'image/png,image/jpeg,image/webp,image/svg+xml';
export const LOGO_MAX_BYTES = 2 * 1024 * 1024;
export const MSG_LOGO_TOO_LARGE = 'El archivo no debe exceder los 2MB de tamaño.';
export const MSG_LOGO_NOT_IMAGE = 'El archivo no es una imagen válida (PNG, JPG, WEBP o SVG).';

const SNIFF_BYTES = 4096;

function startsWith(bytes: Uint8Array, prefix: number[], at = 0): boolean {
  return prefix.every((b, i) => bytes[at + i] === b);
}

/** The image kind of a file's first bytes, or null when they are no image of the offered kinds. */
export function sniffImageType(head: Uint8Array): string | null {
  if (startsWith(head, [0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a])) return 'image/png';
  if (startsWith(head, [0xff, 0xd8, 0xff])) return 'image/jpeg';
  if (startsWith(head, [0x52, 0x49, 0x46, 0x46]) && startsWith(head, [0x57, 0x45, 0x42, 0x50], 8)) return 'image/webp';
  const text = new TextDecoder('utf-8', { fatal: false }).decode(head).replace(/^\uFEFF/, '');
  // An SVG: optional XML declaration, comments and doctype, then the <svg element.
  if (/^\s*(<\?xml[^>]*>\s*)?(<!--[\s\S]*?-->\s*|<!DOCTYPE[^>]*>\s*)*<svg[\s>]/i.test(text)) return 'image/svg+xml';
  return null;
}

export type LogoCheck = { error: string } | { type: string };

/** Checks a chosen logo file: size first, then content. */
export async function checkLogoFile(file: Blob): Promise<LogoCheck> {
  if (file.size > LOGO_MAX_BYTES) return { error: MSG_LOGO_TOO_LARGE };
  const head = new Uint8Array(await file.slice(0, SNIFF_BYTES).arrayBuffer());
  const type = sniffImageType(head);
  return type ? { type } : { error: MSG_LOGO_NOT_IMAGE };
}

/** The logo as a data URL with the media type its content shows. */
export function readLogoAsDataUrl(file: Blob, type: string): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(String(reader.result));
    reader.onerror = () => reject(reader.error ?? new Error('No se pudo leer el archivo.'));
    reader.readAsDataURL(new Blob([file], { type }));
  });
}
