#!/usr/bin/env bash
# Host benchmarks (figures only). Builds the host if needed and runs it under a private
# Xvfb unless DISPLAY is already set. Usage: bash bench/host/run.sh [build dir, default build]
set -euo pipefail
cd "$(dirname "$0")/../.."
source bench/lib/host_env.sh "${1:-build}"
node --experimental-websocket bench/host/host_bench.mjs
node --experimental-websocket bench/host/side_by_side.mjs
node --experimental-websocket bench/host/screens_side_by_side.mjs
