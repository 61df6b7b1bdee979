#!/usr/bin/env bash
# Work-order figures: catalogue suggestions per keystroke and building a 48-column service receipt;
# then the order list and the global search with a workshop after years of use.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/orders/intake.bench.mjs
node bench/orders/list.bench.mjs
