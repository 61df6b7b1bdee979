#!/usr/bin/env bash
# Figures of a workshop after years of use (20,000 customers, 60,000 orders, 5,000 queued changes)
# in Chromium against the built interface in dist/.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/scale/scale.bench.mjs
