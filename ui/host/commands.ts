// The five named host commands and their argument and result types. The host's
// dispatcher table (src/main) mirrors this map; a misspelt command is a compile error.

/** One installed printer as the host reports it. */
export interface PrinterInfo {
  name: string;
  is_default: boolean;
}

/** Arguments of `print_thermal_text`. Absent or null optional values take the host's defaults. */
export interface PrintTextArgs {
  printerName?: string | null;
  text: string;
  cutPaper?: boolean | null;
  openDrawer?: boolean | null;
  docName?: string | null;
}

/** Arguments of `print_thermal_raw`. */
export interface PrintRawArgs {
  printerName?: string | null;
  bytes: number[];
  docName?: string | null;
}

/** Arguments of `test_thermal_printer`. */
export interface TestPrintArgs {
  printerName?: string | null;
  ticketWidth?: string | null;
}

export interface HostCommands {
  get_printers: { args: Record<string, never>; result: PrinterInfo[] };
  ensure_backend_running: { args: Record<string, never>; result: string };
  print_thermal_raw: { args: PrintRawArgs; result: string };
  print_thermal_text: { args: PrintTextArgs; result: string };
  test_thermal_printer: { args: TestPrintArgs; result: string };
}

export type HostCommandName = keyof HostCommands;
