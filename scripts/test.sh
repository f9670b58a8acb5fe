#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite (under Xvfb when there is no display). On CI (CI=true)
# warnings are errors, the fault soak runs (under five minutes), the .deb is built, installed and started, the
# suite runs a second time built with AddressSanitizer and LeakSanitizer, the decoders of outside bytes are
# fuzzed for half a minute each, and the Windows build is made and tested under wine with its installer
# (BREVALO_SOAK=1, BREVALO_PACKAGE=1, BREVALO_SANITIZE=1, BREVALO_FUZZ=1 and BREVALO_WINDOWS=1 ask for these
# locally). Each step prints how long the run has taken when it starts.
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
step() { echo "== $1 (at $((SECONDS - started)) s)"; }

step "set-up"
bash scripts/setup.sh
# shellcheck source=scripts/build-environment.sh
. scripts/build-environment.sh

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
jobs=$(nproc)

step "debug build"
cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVALO_WERROR=$werror >/dev/null
cmake --build build/test -j "$jobs"
step "suite"
bash scripts/with-display.sh ctest --test-dir build/test --output-on-failure -j "$jobs" -LE soak

if [ "${CI:-}" = "true" ] || [ "${BREVALO_SOAK:-}" = "1" ]; then
  step "fault soak"
  bash scripts/with-display.sh ctest --test-dir build/test --output-on-failure -L soak
fi

if [ "${CI:-}" = "true" ] || [ "${BREVALO_PACKAGE:-}" = "1" ]; then
  step "package check"
  bash scripts/package-check.sh build/test
fi

if [ "${CI:-}" = "true" ] || [ "${BREVALO_SANITIZE:-}" = "1" ]; then
  step "sanitizer build"
  # What the suite runs, and nothing else: no benchmarks.
  cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBREVALO_WERROR=$werror -DBREVALO_SANITIZE=ON \
    -DBREVALO_BUILD_BENCH=OFF >/dev/null
  cmake --build build/asan -j "$jobs"
  step "suite with sanitizers"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:halt_on_error=1:fast_unwind_on_malloc=0:malloc_context_size=40"
  export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
  bash scripts/with-display.sh ctest --test-dir build/asan --output-on-failure -j "$jobs" -LE soak
fi

if [ "${CI:-}" = "true" ] || [ "${BREVALO_FUZZ:-}" = "1" ]; then
  step "fuzz build"
  # Only the decoders of outside bytes and their fuzz targets (the configuration builds nothing else).
  CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBREVALO_FUZZ=ON >/dev/null
  cmake --build build/fuzz -j "$jobs"
  step "fuzzing"
  # Each decoder family for BREVALO_FUZZ_SECONDS (30 by default); a slow input (over five seconds) is a finding.
  for name in records frames answers preferences masker; do
    corpus=$(mktemp -d)
    cp fuzz/corpus/"$name"/* "$corpus"/
    fuzzer="$PWD/build/fuzz/fuzz/${name}_fuzzer"
    # Findings are written to the temporary folder, never into the tree.
    if (cd "$corpus" && "$fuzzer" -max_total_time="${BREVALO_FUZZ_SECONDS:-30}" -timeout=5 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" >fuzz.log 2>&1); then
      echo "$name: $(grep -E '^stat::number_of_executed_units' "$corpus/fuzz.log")"
    else
      tail -n 60 "$corpus/fuzz.log"
      exit 1
    fi
    rm -rf "$corpus"
  done
fi

if [ "${CI:-}" = "true" ] || [ "${BREVALO_WINDOWS:-}" = "1" ]; then
  step "windows"
  bash scripts/windows.sh --test --package
fi

step "done"
command -v ccache >/dev/null && ccache --show-stats | grep -E '^ *(Hits|Misses)' || true
