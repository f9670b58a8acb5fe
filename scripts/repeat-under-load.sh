#!/usr/bin/env bash
# The flake hunt: runs the chosen tests again and again while every core is kept busy (as on a loaded CI
# machine) and counts the failures of each. The output of every failed run is kept.
#
#   bash scripts/repeat-under-load.sh [-n RUNS] [-b BUILD_DIR] [-o FOLDER] [ctest arguments, e.g. -L gui -R e2e]
#
# Defaults: 20 runs of the end-to-end, window, page and Wayland tests of build/test, as many at a time as CI
# runs them (-L 'gui|e2e|wayland|ui' -LE soak -j <cores>); the failed runs' output goes to build/flakes/.
set -euo pipefail
cd "$(dirname "$0")/.."
runs=20
build=build/test
kept=build/flakes
while getopts "n:b:o:" option; do
  case $option in
    n) runs=$OPTARG ;;
    b) build=$OPTARG ;;
    o) kept=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
selection=("$@")
[ ${#selection[@]} -gt 0 ] || selection=(-L 'gui|e2e|wayland|ui' -LE soak -j "$(nproc)")
mkdir -p "$kept"

load=""
if command -v stress >/dev/null; then
  stress --cpu "$(nproc)" >/dev/null 2>&1 &
  load=$!
fi
trap '[ -n "$load" ] && kill "$load" 2>/dev/null; wait 2>/dev/null || true' EXIT

declare -A failed=()
for run in $(seq 1 "$runs"); do
  output="$kept/run-$run.log"
  if bash scripts/with-display.sh ctest --test-dir "$build" --output-on-failure "${selection[@]}" >"$output" 2>&1; then
    rm -f "$output"
    echo "run $run: passed"
  else
    names=$(sed -n '/The following tests FAILED:/,$p' "$output" | grep -oE '^\s+[0-9]+ - [^ ]+' | awk '{print $3}')
    for name in $names; do failed[$name]=$((${failed[$name]:-0} + 1)); done
    echo "run $run: failed: $(echo "$names" | tr '\n' ' ') (output in $output)"
  fi
done

echo "== $runs runs under load"
if [ ${#failed[@]} -eq 0 ]; then
  echo "no failures"
  exit 0
fi
for name in "${!failed[@]}"; do echo "$name: ${failed[$name]} of $runs failed"; done
exit 1
