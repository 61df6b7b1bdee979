#!/usr/bin/env bash
# Installs what is missing, builds the interface and the host, and starts QUINTAVELLORO.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
npm run build --silent
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target quintavelloro

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat >&2 <<'MSG'
No hay pantalla gráfica (DISPLAY vacío). Para abrir QUINTAVELLORO sin pantalla:
  xvfb-run -a -s "-screen 0 1400x900x24" build/bin/quintavelloro
o bien la interfaz sola en un navegador:
  npx vite preview --host 127.0.0.1 --port 4173   (y abrir http://127.0.0.1:4173/)
MSG
  exit 1
fi
exec build/bin/quintavelloro
