#!/usr/bin/env bash
# Installs what is missing, builds vartypes with its tests and benchmarks, and runs every test.
#   test.sh              the normal build (build/)
#   test.sh --sanitize   the same suite built with AddressSanitizer and UBSan (build-sanitize/)
#   test.sh --soft-extended  the same suite with the extended type computed in software
#                        instead of on the x87 unit (build-soft/)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

build=build
options=()
if [ "${1:-}" = --sanitize ]; then
  build=build-sanitize
  options=(-DVARTYPES_SANITIZE=ON -DVARTYPES_BENCH=OFF)
  # Leaks inside system libraries (fontconfig, the X and GL stacks) are theirs, not ours.
  export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
elif [ "${1:-}" = --soft-extended ]; then
  build=build-soft
  options=(-DVARTYPES_SOFT_EXTENDED=ON -DVARTYPES_BENCH=OFF)
fi
cmake -S . -B "$build" -G Ninja "${options[@]}" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
