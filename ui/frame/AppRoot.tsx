// Placeholder root until the application frame lands.
export function AppRoot() {
  return (
    <div data-testid="app-placeholder" className="min-h-screen flex items-center justify-center">
      <p className="text-lg">QUINTAVELLORO</p>
    </div>
  );
}
