#!/usr/bin/env bash
# Installs what is missing, builds vartypes with its tests and benchmarks, and runs every test.
#   test.sh              the normal build (build/)
#   test.sh --sanitize   the same suite built with AddressSanitizer and UBSan (build-sanitize/)
#   test.sh --clang      the same suite built with clang 14 (build-clang/)
#   test.sh --soft-extended  the same suite with the extended type computed in software
#                        instead of on the x87 unit (build-soft/)
# Further arguments go to CMake, e.g. test.sh -DVARTYPES_WERROR=ON (what CI does).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

build=build
options=()
case "${1:-}" in
  --sanitize)
    shift
    build=build-sanitize
    options=(-DVARTYPES_SANITIZE=ON -DVARTYPES_BENCH=OFF)
    # Leaks inside system libraries (fontconfig, the X and GL stacks) are theirs, not ours.
    export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
    export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1"
    export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
    ;;
  --clang)
    shift
    scripts/install-deps.sh clang
    build=build-clang
    options=(-DCMAKE_CXX_COMPILER=clang++-14)
    ;;
  --soft-extended)
    shift
    build=build-soft
    options=(-DVARTYPES_SOFT_EXTENDED=ON -DVARTYPES_BENCH=OFF)
    ;;
esac
# Everything the tests need was installed above, so nothing may be left out.
cmake -S . -B "$build" -G Ninja -DVARTYPES_REQUIRE_ALL=ON "${options[@]}" "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
