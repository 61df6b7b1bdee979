import { APP_SCREENS, type AppScreen } from './screens';

export function ScreenTabs({ current, onSelect, isDark }: { current: AppScreen; onSelect: (s: AppScreen) => void; isDark: boolean }) {
  return (
    <nav role="tablist" className={`flex gap-1 overflow-x-auto border-b px-4 print:hidden ${isDark ? 'border-slate-800 bg-graphite-900' : 'border-slate-200 bg-white'}`}>
      {APP_SCREENS.map(({ id, label, icon: Icon }) => {
        const active = id === current;
        return (
          <button key={id} type="button" role="tab" aria-selected={active} data-testid={`tab-${id.toLowerCase()}`} onClick={() => onSelect(id)}
            className={`flex items-center gap-2 whitespace-nowrap border-b-2 px-3 py-2.5 text-sm font-medium transition ${
              active ? 'border-blue-500 text-blue-500' : 'border-transparent text-slate-500 hover:text-blue-400'}`}>
            <Icon className="h-4 w-4" aria-hidden="true" />
            {label}
          </button>
        );
      })}
    </nav>
  );
}
