#!/usr/bin/env bash
# Builds the libFuzzer targets with clang, AddressSanitizer and UBSan, and runs each one for a
# bounded time on a scratch copy of its seed corpus (the seeds in fuzz/corpus stay as they are).
#   fuzz.sh           30 seconds per target
#   fuzz.sh 120       120 seconds per target
# A crash leaves its input in build-fuzz/findings/ and makes the script fail.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=build-fuzz
scripts/install-deps.sh fuzz
compiler=$(command -v clang++-14 || command -v clang++ || true)
if [ -z "$compiler" ]; then
  echo "fuzz.sh: clang++ is needed (Debian: clang-14 libclang-rt-14-dev)" >&2
  exit 1
fi

cmake -S . -B "$build" -G Ninja -DCMAKE_CXX_COMPILER="$compiler" -DVARTYPES_FUZZ=ON \
  -DVARTYPES_SANITIZE=ON -DVARTYPES_TESTS=OFF -DVARTYPES_BENCH=OFF >/dev/null
cmake --build "$build" --target fuzz_targets

# The Qt targets need no display.
export QT_QPA_PLATFORM=offscreen
# Leaks inside system libraries (fontconfig, the X and GL stacks) are theirs, not ours.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
mkdir -p "$build/findings"
for source in fuzz/*Fuzz.cpp; do
  name=$(basename "$source" Fuzz.cpp)
  lower=$(echo "$name" | tr '[:upper:]' '[:lower:]')
  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  # Inputs up to 512 bytes, or up to the largest seed (a whole window description).
  max_len=$(find "fuzz/corpus/$lower" -type f -printf '%s\n' | sort -n | tail -n 1)
  [ "${max_len:-0}" -lt 512 ] && max_len=512
  options=(-max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 -rss_limit_mb=2048
           -artifact_prefix="$build/findings/$lower-")
  [ -f "fuzz/$lower.dict" ] && options+=(-dict="fuzz/$lower.dict")
  echo "== fuzz_$lower for $seconds s"
  "$build/fuzz/fuzz_$lower" "${options[@]}" "$scratch" "fuzz/corpus/$lower"
  rm -rf "$scratch"
  trap - EXIT
done
