#!/usr/bin/env bash
# Builds the interface (dist/), the native host (build/) and the Windows cross-build (build-win/).
# The native build comes first: its asset packer also serves the cross-build.
set -euo pipefail
cd "$(dirname "$0")/.."
JOBS=$(nproc)

npm run build --silent

cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$JOBS"

cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
      -DQV_ASSET_PACKER="$PWD/build/bin/qv_pack_assets" >/dev/null
cmake --build build-win -j "$JOBS"

# Re-configure so that CTest picks up the Windows test executables.
cmake -S . -B build -DQV_WINDOWS_TEST_DIR="$PWD/build-win/bin" >/dev/null
