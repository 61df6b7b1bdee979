// The provider's support contact, reached by a click-to-chat link with a prefilled message.

/** The support contact number, in international form; only its digits are used. */
export const SUPPORT_PHONE_NUMBER = '+1 (555) 010-4477';

const CHAT_BASE_URL = 'https://wa.me';

export const SUPPORT_CONTACT_MESSAGE = 'Hola, necesito soporte para QUINTAVELLORO';

export function buildSupportChatLink(message: string, phoneNumber: string = SUPPORT_PHONE_NUMBER): string {
  const digits = phoneNumber.replace(/\D/g, '');
  return `${CHAT_BASE_URL}/${digits}?text=${encodeURIComponent(message)}`;
}

/** Opens the chat in a new window outside the interface. */
export function openSupportChat(message: string): void {
  window.open(buildSupportChatLink(message), '_blank', 'noopener,noreferrer');
}
