#!/usr/bin/env bash
# Counter and inventory figures: the import of 20,000 rows (CSV and .xlsx) in Chromium.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/counter/import.bench.mjs
