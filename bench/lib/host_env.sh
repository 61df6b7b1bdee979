# Sourced by the benchmarks that run the real host: builds it if needed (build dir $1, default
# build), exports QV_HOST_EXE, and starts a private Xvfb unless DISPLAY is already set (stopped on exit).
BUILD=${1:-build}
if [ ! -x "$BUILD/bin/quintavelloro" ]; then
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$BUILD" -j "$(nproc)" --target quintavelloro
fi
export QV_HOST_EXE="$PWD/$BUILD/bin/quintavelloro"
XVFB_PID=""
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 140 170); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1400x900x24 -nolisten tcp >/dev/null 2>&1 &
    XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    break
  done
fi
trap '[ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true' EXIT
