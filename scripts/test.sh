#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, scenario, render under Xvfb, benchmark smoke runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh default
# Render tests need a display: lend them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset default -j "$(nproc)"
fi
exec ctest --preset default -j "$(nproc)"
