#!/usr/bin/env bash
# Sets up, builds and serves the browser build: http://127.0.0.1:8080/
# (only the page's own files, from build/web/site)
#   bash scripts/web.sh                 # this computer only
#   HOST=0.0.0.0 bash scripts/web.sh    # also phones on the same network (see the README)
#   PORT=9000 bash scripts/web.sh
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-build.sh
HOST="${HOST:-127.0.0.1}"
PORT="${PORT:-8080}"
echo "Burl is at http://$HOST:$PORT/ (Ctrl-C stops the server)"
exec python3 -m http.server "$PORT" --bind "$HOST" --directory build/web/site
