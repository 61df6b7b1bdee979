// Inline ESC/POS codes the receipt texts carry. Each is three characters, which are
// also its three bytes in UTF-8.
export const ESC_ALIGN_CENTER = '\x1b\x61\x01';
export const ESC_ALIGN_LEFT = '\x1b\x61\x00';
export const ESC_BOLD_ON = '\x1b\x45\x01';
export const ESC_BOLD_OFF = '\x1b\x45\x00';
