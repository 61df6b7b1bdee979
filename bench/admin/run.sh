#!/usr/bin/env bash
# Figures of the settings dialog on a workshop after years of use (300 technician accounts; export
# and restore of 20,000 customers and 60,000 orders) in Chromium against the built interface in dist/.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/admin/admin.bench.mjs
