#!/usr/bin/env bash
# Cross-builds the numeric core, its tests and vartypes-calc for 64-bit Windows with mingw-w64 and
# runs the tests under wine (build-windows/). The GUI needs a Qt for Windows and is not built.
# Further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh windows
build=build-windows

# The prefix is made once before anything runs in it, as tests running in parallel would each try.
mkdir -p "$build"
timeout 300 scripts/wine.sh wineboot --init

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DVARTYPES_GUI=OFF \
  -DVARTYPES_BENCH=OFF -DVARTYPES_GTEST_SOURCES=/usr/src/googletest -DVARTYPES_REQUIRE_ALL=ON "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 300
