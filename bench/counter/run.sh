#!/usr/bin/env bash
# Counter and inventory figures in Chromium: the import of 20,000 rows (CSV and .xlsx); the dashboard
# over 60,000 orders and 100,000 movements, the parts grid and its search over 10,000 parts, scanner
# input at 10 ms per key, and the check-out of a 50-line cart.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/counter/import.bench.mjs
node bench/counter/till.bench.mjs
