# Services the tests need, started on loopback and stopped by PID. Sourced by scripts/test.sh.
QV_SERVICES_DIR=""
QV_XVFB_PID=""

start_xvfb() {
  local n
  for n in $(seq 90 120); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    Xvfb ":$n" -screen 0 1400x900x24 -nolisten tcp >"$QV_SERVICES_DIR/xvfb.log" 2>&1 &
    QV_XVFB_PID=$!
    export DISPLAY=":$n"
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && return 0; sleep 0.1; done
  done
  echo "No se pudo iniciar Xvfb" >&2
  return 1
}

# The Windows tests start wine one after another and side by side: a wineserver that stays up for the
# whole run spares a client that connects while the last one's server is shutting down ("recvmsg:
# Connection reset by peer").
start_wine() {
  export WINEDEBUG=-all
  wineboot --init >/dev/null 2>&1 || true
  wineserver -p >/dev/null 2>&1 || true
}

start_services() {
  QV_SERVICES_DIR=$(mktemp -d /tmp/qv-services.XXXXXX)
  start_xvfb
  start_wine
  if declare -F start_cups >/dev/null; then start_cups; fi
}

stop_services() {
  if declare -F stop_cups >/dev/null; then stop_cups; fi
  command -v wineserver >/dev/null && { wineserver -k >/dev/null 2>&1 || true; }
  if [ -n "$QV_XVFB_PID" ]; then kill "$QV_XVFB_PID" 2>/dev/null || true; wait "$QV_XVFB_PID" 2>/dev/null || true; QV_XVFB_PID=""; fi
  [ -n "$QV_SERVICES_DIR" ] && rm -rf "$QV_SERVICES_DIR"
  QV_SERVICES_DIR=""
}

# Printing services (private cupsd) add start_cups/stop_cups here.
if [ -f "$(dirname "${BASH_SOURCE[0]}")/printing/cups.sh" ]; then
  source "$(dirname "${BASH_SOURCE[0]}")/printing/cups.sh"
fi
