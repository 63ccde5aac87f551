#!/usr/bin/env bash
# Sets up and builds the browser build (build/web/burl.html and build/web/site/).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh
if [ ! -f build/web/build.ninja ]; then
  cmake --preset web >/dev/null
fi
cmake --build --preset web -j "$(nproc)"
