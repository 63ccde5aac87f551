#!/usr/bin/env bash
# Builds the fuzz preset and runs every libFuzzer target for SECONDS each
# (default 4), first over the regression inputs kept in fuzz/regressions/,
# then from the seeds in fuzz/corpus/. New corpus entries go to build/fuzz/corpus/
# (the seeds in the repository are only read). Crashes are written to
# build/fuzz/crashes/<target>/; copy them to fuzz/regressions/<target>/ once fixed.
#   bash scripts/fuzz.sh            # a short run of every target (what CI does)
#   bash scripts/fuzz.sh 600        # ten minutes per target
#   JOBS=7 bash scripts/fuzz.sh 600 # the targets side by side, 7 at a time
#   EXTRA="-runs=1000000" bash scripts/fuzz.sh 0   # a fixed number of runs instead of a time
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-4}"
JOBS="${JOBS:-1}"
export CCACHE_BASEDIR="${CCACHE_BASEDIR:-$PWD}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --target fuzz_all
targets=()
for f in build/fuzz/fuzz/fuzz_*; do [ -x "$f" ] && targets+=("$(basename "$f" | sed 's/^fuzz_//')"); done
run_one() {
  local t="$1" bin="build/fuzz/fuzz/fuzz_$1"
  mkdir -p "build/fuzz/corpus/$t" "build/fuzz/crashes/$t"
  if compgen -G "fuzz/regressions/$t/*" >/dev/null; then
    "$bin" -runs=1 fuzz/regressions/"$t"/* >"build/fuzz/$t.regressions.log" 2>&1 ||
      { echo "fuzz_$t: a regression input fails again (build/fuzz/$t.regressions.log)"; return 1; }
  fi
  local limit=()
  if [ "$SECONDS_EACH" != 0 ]; then limit=(-max_total_time="$SECONDS_EACH"); fi
  # shellcheck disable=SC2086
  if ! "$bin" "${limit[@]}" -max_len=65536 -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix="build/fuzz/crashes/$t/" ${EXTRA:-} \
      "build/fuzz/corpus/$t" "fuzz/corpus/$t" >"build/fuzz/$t.log" 2>&1; then
    echo "fuzz_$t: FAILED (build/fuzz/$t.log, inputs in build/fuzz/crashes/$t/)"
    return 1
  fi
  echo "fuzz_$t: $(grep -E '^stat::number_of_executed_units' "build/fuzz/$t.log" | awk '{print $2}') runs, no crash"
}
export -f run_one
export SECONDS_EACH EXTRA
printf '%s\n' "${targets[@]}" | xargs -P "$JOBS" -I{} bash -c 'run_one "$@"' _ {}
