#!/usr/bin/env bash
# Data-store figures in Chromium: seeding, later start, a 10,000-change exchange, catalogue size.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/store/store.bench.mjs
