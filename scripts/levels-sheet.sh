#!/usr/bin/env bash
# Draws docs/levels.png, the contact sheet of the shipped levels, and checks them.
# Run from the repository after a build: bash scripts/levels-sheet.sh [build/default/burl]
set -euo pipefail
cd "$(dirname "$0")/.."
burl="${1:-build/default/burl}"
"$burl" levels check --content content || echo "levels check found faults (above); the sheet is drawn anyway" >&2
"$burl" levels sheet docs/levels.png --content content
