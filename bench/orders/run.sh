#!/usr/bin/env bash
# Intake figures: catalogue suggestions per keystroke and building a 48-column service receipt.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/orders/intake.bench.mjs
