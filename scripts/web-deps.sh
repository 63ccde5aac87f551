#!/usr/bin/env bash
# Installs what the browser build and its browser test need (Debian 12), skipping
# what is already there: Debian's emscripten (its libraries come prebuilt; nothing
# is downloaded at build time), the header-only libraries the code uses, the
# fonts the page packs and fonttools to cut the default one to its Latin letters,
# Node.js for laying out and serving the page, OpenSSL for the certificate a phone
# on the network needs, and Chromium for the test. The test's npm package (playwright-core) is installed by
# scripts/web-test.sh with `npm ci` from tests/web/package-lock.json.
set -euo pipefail
PACKAGES=(
  cmake ninja-build ccache
  emscripten node-acorn
  libglm-dev nlohmann-json3-dev libfmt-dev libstb-dev
  fonts-dejavu-core fonts-noto-core
  python3 chromium openssl fonttools
)
# A Node.js installed another way (with its own npm) is fine; else Debian's.
command -v node >/dev/null || PACKAGES+=(nodejs)
command -v npm >/dev/null || PACKAGES+=(npm)
bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
