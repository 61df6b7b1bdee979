// Class names shared by the settings dialog's tabs.
export const inputClass =
  'mt-1 w-full rounded-lg border border-slate-700 bg-graphite-950 px-3 py-2 text-sm text-slate-100 outline-none focus:border-blue-500 disabled:opacity-50';
export const labelClass = 'block text-xs font-medium text-slate-300';
export const sectionClass = 'rounded-xl border border-slate-700/70 bg-graphite-950/60 p-4';
export const primaryButton =
  'rounded-lg bg-blue-600 px-4 py-2 text-sm font-semibold text-white hover:bg-blue-500 disabled:cursor-not-allowed disabled:opacity-40';
export const secondaryButton = 'rounded-lg bg-slate-700 px-4 py-2 text-sm font-medium text-slate-100 hover:bg-slate-600';
