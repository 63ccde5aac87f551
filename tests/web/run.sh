#!/usr/bin/env bash
# ctest's entry to the browser test: tests/web/run.sh BUILD_DIR
# Installs playwright-core from the lock file when it is not there yet (it uses
# the system's Chromium; no browser is downloaded), then plays the page.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:?usage: run.sh BUILD_DIR}" && pwd)"
cd "$here"
if [ ! -d node_modules/playwright-core ]; then
  PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund
fi
exec node browser-test.mjs "$build" ${BURL_WEB_README_SHOT:+--readme-shot "$BURL_WEB_README_SHOT"}
