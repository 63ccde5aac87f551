#!/usr/bin/env bash
# Resident memory of a windowed autoplay over a long run: samples the game's
# VmRSS every SAMPLE seconds under Xvfb and compares the second minute with the last
# minute. Exits 1 when the last minute holds more than LIMIT_KB over minute 2.
#
#   bash scripts/memory-soak.sh [MINUTES=30] [BUILD=build/default]
#   SAMPLE=10 LIMIT_KB=2048 SEED=1 bash scripts/memory-soak.sh 5
set -euo pipefail
minutes=${1:-30}
build=${2:-build/default}
sample=${SAMPLE:-10}
limit=${LIMIT_KB:-2048}
seed=${SEED:-1}
(( minutes >= 3 )) || { echo "memory-soak: run at least 3 minutes (minute 2 is the baseline)" >&2; exit 2; }
data=$(mktemp -d)
log=$(mktemp)
trap 'rm -rf "$data" "$log"' EXIT
xvfb-run -a -s "-screen 0 1280x1024x24" "$build/burl" --autoplay --seed "$seed" --data-dir "$data" \
    --seconds $((minutes * 60 + 5)) --log-level warning >"$log" 2>&1 &
runner=$!
# The game is the process running the program itself somewhere under the xvfb-run wrapper.
program=$(readlink -f "$build/burl")
pid=""
for _ in $(seq 1 100); do
    for candidate in $(pgrep -f -- "--data-dir $data" || true); do
        [[ $(readlink -f "/proc/$candidate/exe" 2>/dev/null) == "$program" ]] && pid=$candidate && break
    done
    [[ -n $pid ]] && break
    sleep 0.1
done
[[ -n $pid ]] || { echo "memory-soak: the game did not start" >&2; cat "$log" >&2; exit 2; }
echo "minute  seconds  rss_kb"  # minute 0 is the first
declare -A atMinute
start=$(date +%s)
while kill -0 "$pid" 2>/dev/null; do
    now=$(( $(date +%s) - start ))
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || true)
    [[ -n $rss ]] || break
    minute=$(( now / 60 ))
    atMinute[$minute]=$rss  # the last sample of each minute
    printf '%6d  %7d  %6d\n' "$minute" "$now" "$rss"
    (( now >= minutes * 60 )) && break
    sleep "$sample"
done
wait "$runner" || true
base=${atMinute[1]:-}
last=${atMinute[$((minutes - 1))]:-${atMinute[$minutes]:-}}
[[ -n $base && -n $last ]] || { echo "memory-soak: the run ended before minute $minutes" >&2; exit 2; }
echo "minute 2: $base KB, minute $minutes: $last KB, change $((last - base)) KB (limit $limit KB)"
(( last - base <= limit ))
