// The text of a failed host call, whatever shape the failure came in: a text as it is, the
// `message` of an error or of any object that has one, nothing at all as an empty text.
// Plain script on purpose: the Linux host injects this same function into the page's command
// channel (the build copies it into the channel's script), so the channel and the page read a
// failure one way.
export function rejectionText(error) {
  if (typeof error === 'string') return error;
  if (error !== null && typeof error === 'object' && typeof error.message === 'string') return error.message;
  return error === null || error === undefined ? '' : String(error);
}
