#!/usr/bin/env bash
# Runs every fuzz target (or the ones named) for a chosen time each, after building them.
#
#   bash scripts/fuzz.sh [seconds] [target...]     seconds: per target, default 60
#   bash scripts/fuzz.sh --runs N [target...]       a fixed number of inputs per target instead
#   bash scripts/fuzz.sh --check seconds [target...] what CTest runs: no build, and only the
#                                                    committed seeds (nothing learnt is kept)
#
# Each target starts from its committed seeds (fuzz/corpus/<name>/, which also hold every input
# that once crashed) and keeps what it learns in build-fuzz/corpus/<name>/. An input that crashes
# is written to build-fuzz/artifacts/<name>/ and the script ends with a failure.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-fuzz

check=0
if [ "${1:-}" = "--check" ]; then
  check=1; shift
fi
limit=(-max_total_time=60)
if [ "${1:-}" = "--runs" ]; then
  limit=(-runs="$2"); shift 2
elif [[ "${1:-}" =~ ^[0-9]+$ ]]; then
  limit=(-max_total_time="$1"); shift
fi

if [ "$check" = 0 ]; then
  cmake -S . -B "$BUILD" -DCMAKE_CXX_COMPILER=clang++-19 -DQV_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" >/dev/null
fi

targets=("$@")
if ((${#targets[@]} == 0)); then
  for exe in "$BUILD"/bin/*_fuzz; do targets+=("$(basename "$exe" _fuzz)"); done
fi

# Readable stack traces when a symbolizer is installed.
symbolizer=$(command -v llvm-symbolizer-19 || command -v llvm-symbolizer || true)
[ -n "$symbolizer" ] && export ASAN_SYMBOLIZER_PATH="$symbolizer" UBSAN_SYMBOLIZER_PATH="$symbolizer"

status=0
for name in "${targets[@]}"; do
  exe="$BUILD/bin/${name}_fuzz"
  [ -x "$exe" ] || { echo "fuzz: no target $name ($exe)"; exit 2; }
  work="$BUILD/corpus/$name"
  if [ "$check" = 1 ]; then
    work=$(mktemp -d "/tmp/qv-fuzz-$name.XXXXXX")
  fi
  artifacts="$BUILD/artifacts/$name"
  mkdir -p "$work" "$artifacts"
  options=("${limit[@]}" -timeout=10 -print_final_stats=1 -artifact_prefix="$artifacts/")
  [ -f "fuzz/$name.dict" ] && options+=(-dict="fuzz/$name.dict")
  echo "fuzz: $name"
  set +e
  "$exe" "${options[@]}" "$work" "fuzz/corpus/$name" >"$BUILD/$name.log" 2>&1
  rc=$?
  set -e
  [ "$check" = 1 ] && rm -rf "$work"
  grep -E '^(Done [0-9]+ runs|stat::number_of_executed_units)' "$BUILD/$name.log" | sed "s/^/  /" || true
  if [ "$rc" -ne 0 ]; then
    echo "  FALLO: $name terminó con $rc; entrada en $artifacts/ (registro: $BUILD/$name.log)"
    tail -n 40 "$BUILD/$name.log"
    status=1
  fi
done
exit "$status"
