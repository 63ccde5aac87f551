#!/usr/bin/env bash
# The browser test (what CI runs): sets up, builds the web preset, installs the
# test's npm package from its lock file, and runs the ctest label "web", which
# plays the page in headless Chromium on a loopback server the test starts.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh
ctest --preset web -L web
