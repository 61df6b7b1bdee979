#!/usr/bin/env bash
# Printing benchmark: print_thermal_text to the last byte at the listener, through a private
# cupsd, natively (CUPS) and with the Windows build under wine. Prints figures only.
set -uo pipefail
cd "$(dirname "$0")/../.."
helper=tests/printing/with_cupsd.mjs
native=$(ls build/bin/printing_bench build-print/bin/printing_bench 2>/dev/null | head -n 1)
windows=$(ls build-win/bin/printing_bench.exe build-win-print/bin/printing_bench.exe 2>/dev/null | head -n 1)
if [ -n "$native" ]; then node "$helper" -- "$native" 20; else echo "printing_bench not built"; fi
# Wine keeps its printers in the prefix: this checkout's own (as its printing tests use), which
# no other checkout's run changes meanwhile.
if [ -n "$windows" ]; then
  WINEDEBUG=-all WINEPREFIX="$PWD/build/wine-printing" WINEDLLOVERRIDES="mscoree,mshtml=" \
    node "$helper" -- wine "$windows" 20
else
  echo "printing_bench.exe not built"
fi
