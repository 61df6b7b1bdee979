#!/usr/bin/env bash
# Figures of the settings dialog on a workshop after years of use (300 technician accounts; export
# and restore of 20,000 customers and 60,000 orders) in Chromium against the built interface in dist/,
# then the backup's export and restore of a larger workshop in the real host beside Chromium.
# Usage: bash bench/admin/run.sh [build dir of the host, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/admin/admin.bench.mjs
source bench/lib/host_env.sh "${1:-build}"
node --experimental-websocket bench/admin/backup_side_by_side.mjs
