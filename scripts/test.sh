#!/usr/bin/env bash
# Sets up, builds and runs every test: unit, scenario, render under Xvfb and
# benchmark smoke runs on the desktop build, then the browser test on the web
# build (BURL_SKIP_WEB=1 leaves the browser out).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh default
# Render tests need a display: lend them a virtual one when there is none.
if [ -z "${DISPLAY:-}" ] && command -v xvfb-run >/dev/null; then
  xvfb-run -a -s "-screen 0 1280x1024x24" ctest --preset default -j "$(nproc)"
else
  ctest --preset default -j "$(nproc)"
fi
if [ "${BURL_SKIP_WEB:-0}" != 1 ]; then
  bash scripts/web-test.sh
fi
