#!/usr/bin/env bash
# Sets up and runs Burl: a window when a display is there, otherwise the headless demo.
# The bot plays in both: the paint panel is not in yet, and without it a level cannot be
# finished by hand.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh default
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then
  exec ./build/default/burl --autoplay "$@"
else
  exec ./build/default/burl --headless --autoplay --seconds 120 "$@"
fi
