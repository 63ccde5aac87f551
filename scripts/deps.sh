#!/usr/bin/env bash
# Installs the Debian packages Burl builds and tests with, skipping those already present.
set -euo pipefail
PACKAGES=(
  cmake ninja-build g++ pkg-config ccache
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core libgles-dev libegl-dev libgl1-mesa-dri
  libglm-dev nlohmann-json3-dev libfmt-dev libcli11-dev
  libsqlite3-dev libcurl4-openssl-dev libstb-dev libfribidi-dev fonts-noto-core
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth
  python3 python3-shapely
)
bash "$(dirname "$0")/install-packages.sh" "${PACKAGES[@]}"
