#!/usr/bin/env bash
# Sets up and runs Burl: a window to play in when a display is there, otherwise the
# headless demo in which the autoplay bot plays.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/burl "$@"
else
  exec ./build/default/burl --headless --autoplay --seconds 120 "$@"
fi
