#!/usr/bin/env bash
# Builds the interface (dist/), the native host (build/), the Windows cross-build (build-win/)
# and the fuzz targets (build-fuzz/).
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

# The fuzz targets (clang with libFuzzer and sanitizers), in a build of their own.
cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++-19 -DQV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$JOBS"

# Re-configure so that CTest picks up the Windows test executables and the fuzz targets.
cmake -S . -B build -DQV_WINDOWS_TEST_DIR="$PWD/build-win/bin" -DQV_FUZZ_DIR="$PWD/build-fuzz/bin" >/dev/null
