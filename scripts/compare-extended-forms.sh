#!/usr/bin/env bash
# Compares the two forms of the extended type, the x87 unit and the software one, on every one of
# the 2^32 single patterns through FloatToStr: vartypes-calc and its other-form twin (both built on
# x86) answer "single HEX8" for each pattern, and their answers must agree byte for byte.
#   scripts/compare-extended-forms.sh [BUILD-DIR] [JOBS] [CHUNKS]
# BUILD-DIR defaults to build, JOBS (parallel chunks, at nice 19) to 4, CHUNKS (of 2^24 patterns
# each, from pattern 0 on) to all 256. Prints one line per chunk that differs, with its first
# differing answers (and a line for each chunk that agrees), then a summary with the time taken;
# exit status 1 if any chunk differs. A chunk's commands take 256 MB in the temporary folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
jobs=${2:-4}
chunks=${3:-256}
calc=$build/convert/vartypes-calc
other=
for candidate in "$build"/convert/vartypes-calc-soft "$build"/convert/vartypes-calc-x87; do
  if [ -x "$candidate" ]; then other=$candidate; fi
done
if [ ! -x "$calc" ] || [ -z "$other" ]; then
  echo "build vartypes-calc and its other form first (cmake --build $build, on x86)" >&2
  exit 2
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The commands for the patterns [first, first + count), written fast.
cat > "$work/patterns.c" <<'C'
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
int main(int argc, char** argv) {
  unsigned long long first = strtoull(argv[1], 0, 0), count = strtoull(argv[2], 0, 0);
  static const char hex[] = "0123456789ABCDEF";
  static char out[1 << 16];
  size_t used = 0;
  for (unsigned long long i = 0; i < count; ++i) {
    unsigned pattern = (unsigned)(first + i);
    char* line = out + used;
    memcpy(line, "single\t", 7);
    for (int d = 0; d < 8; ++d) line[7 + d] = hex[(pattern >> (28 - 4 * d)) & 15];
    line[15] = '\n';
    used += 16;
    if (used + 16 > sizeof out) {
      fwrite(out, 1, used, stdout);
      used = 0;
    }
  }
  fwrite(out, 1, used, stdout);
  return 0;
}
C
cc -O2 -o "$work/patterns" "$work/patterns.c"

# Each chunk's commands go in a file, not a pipe: from a pipe vartypes-calc flushes every answer.
compare_chunk() {
  local chunk=$1 size=$((1 << 24))
  local input=$work/in.$chunk
  "$work/patterns" $((chunk * size)) $size > "$input"
  if [ "$("$calc" < "$input" | md5sum)" = "$("$other" < "$input" | md5sum)" ]; then
    echo "chunk $chunk: the same"
  else
    "$calc" < "$input" > "$work/a.$chunk"
    "$other" < "$input" > "$work/b.$chunk"
    echo "chunk $chunk differs:"
    paste "$input" "$work/a.$chunk" "$work/b.$chunk" | awk -F'\t' '$4 != $6' | head -n 5
    rm -f "$work/a.$chunk" "$work/b.$chunk"
    rm -f "$input"
    return 1
  fi
  rm -f "$input"
}
export -f compare_chunk
export work calc other

start=$(date +%s)
failed=0
seq 0 $((chunks - 1)) | nice -n 19 xargs -P "$jobs" -I{} bash -c 'compare_chunk {}' || failed=1
seconds=$(($(date +%s) - start))
echo "$((chunks << 24)) single patterns through FloatToStr, $(basename "$calc") against $(basename "$other"):" \
  "$([ $failed = 0 ] && echo "all the same" || echo "DIFFERENCES above"), ${seconds}s with $jobs jobs"
exit $failed
