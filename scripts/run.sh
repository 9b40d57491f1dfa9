#!/usr/bin/env bash
# Installs what is missing, builds vartypes and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh run
cmake -S . -B build-run -G Ninja -DVARTYPES_TESTS=OFF -DVARTYPES_BENCH=OFF >/dev/null
cmake --build build-run --target vartypes
exec build-run/app/vartypes "$@"
