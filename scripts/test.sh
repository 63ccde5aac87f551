#!/usr/bin/env bash
# Sets up, builds and runs every test (unit, scenario, render under Xvfb, benchmark smoke runs).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh default
ctest --preset default -j "$(nproc)"
