#!/usr/bin/env bash
# Builds everything and runs every benchmark under bench/ (each bench/<area>/run.sh prints its figures).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
source tests/services.sh
trap stop_services EXIT
start_services
for b in bench/*/run.sh; do
  echo "== ${b%/run.sh}"
  bash "$b" || echo "(benchmark $b failed)"
done
