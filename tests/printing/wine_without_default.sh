#!/bin/sh
# Runs the Windows printing check under wine with no default printer. Wine's spooler keeps
# the default in the prefix's registry and names the first CUPS queue default when none is
# set, so the default is forgotten first and the private cupsd gets no queues at all.
# Usage: wine_without_default.sh <with_cupsd.mjs> <program.exe>
set -eu
wine reg delete 'HKCU\Software\Microsoft\Windows NT\CurrentVersion\Windows' /v Device /f >/dev/null 2>&1 || true
exec node "$1" --no-queues -- wine "$2" --gtest_filter='CupsPrinting.DefaultPrinter:CupsPrinting.PrinterList'
