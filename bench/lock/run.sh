#!/usr/bin/env bash
# PIN figures in Chromium: one derivation, logins over 50 technicians, sequential beside concurrent.
set -euo pipefail
cd "$(dirname "$0")/../.."
node bench/lock/run.mjs
