#!/usr/bin/env bash
# Installs, builds and runs every test: C++ (GoogleTest), interface logic (Vitest),
# end-to-end (Chromium), the real host under Xvfb, printing through a private cupsd,
# and the Windows build under wine. CTest runs them all; its summary is the last line.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh

source tests/services.sh
trap stop_services EXIT
start_services

set +e
ctest --test-dir build --output-on-failure -j 8 --timeout 900 2>&1 | tee build/ctest.log
status=${PIPESTATUS[0]}
set -e
stop_services
trap - EXIT
tail -n 3 build/ctest.log | grep -E 'tests passed|tests failed' | tail -n 1
exit "$status"
