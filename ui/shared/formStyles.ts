// Class names of the inputs, labels and section titles that the intake form and the counter share.
export const inputClass =
  'block w-full rounded-lg border border-slate-700 bg-slate-950 px-3 py-2 text-sm text-slate-100 placeholder:text-slate-500 focus:border-sky-500 focus:outline-none disabled:opacity-50';
export const labelClass = 'mb-1 block text-xs font-medium text-slate-400';
export const sectionTitleClass = 'text-sm font-semibold text-sky-300';
