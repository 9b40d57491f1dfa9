#!/usr/bin/env bash
# Cross-builds vartypes, its tests and vartypes-calc for 64-bit Arm Linux (build-aarch64/) and runs
# the tests under qemu-aarch64, the offscreen and real-window ones included. Left out: the two
# real-window classes that fill an edit box with a mebibyte (HostileInput, HostileDivision), whose
# time under emulation is all in laying out that text and which run in the x86 builds.
# Further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh aarch64
# The real-window tests drive the program with the host's X server, window manager and tools.
scripts/install-deps.sh test
build=build-aarch64

cmake -S . -B "$build" -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/aarch64-linux-gnu.cmake -DVARTYPES_BENCH=OFF \
  -DVARTYPES_REQUIRE_ALL=ON "$@" >/dev/null
cmake --build "$build"
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" --timeout 600 -E '^desktop\.Hostile'
