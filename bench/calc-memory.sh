#!/usr/bin/env bash
# Peak memory of vartypes-calc answering one long line, against the line's size.
#
#   bench/calc-memory.sh [MEGABYTES]     the line's size (default 100)
#
# Two lines are timed: a single command with too many hex digits (the answer is a short usage
# error) and an int command with a text that is no number (the answer quotes the whole text). Prints each case's peak
# resident set, as /usr/bin/time measures it, in megabytes and as a multiple of the line.
set -euo pipefail
cd "$(dirname "$0")/.."

megabytes=${1:-100}
calc=${VARTYPES_CALC:-build/convert/vartypes-calc}
[ -x "$calc" ] || cmake --build build --target vartypes-calc
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

bytes=$((megabytes * 1000000))
{ printf 'single\t'; head -c "$bytes" /dev/zero | tr '\0' '0'; printf '\n'; } >"$work/short-answer"
{ printf 'int\t'; head -c "$bytes" /dev/zero | tr '\0' 'x'; printf '\n'; } >"$work/long-answer"
for case in short-answer long-answer; do
  kilobytes=$(/usr/bin/time -f %M "$calc" <"$work/$case" 2>&1 >/dev/null)
  awk -v name="$case" -v kb="$kilobytes" -v line="$bytes" \
    'BEGIN { printf "%-12s line %4d MB  peak %6.1f MB  %.2f x line\n", name, line / 1e6, kb * 1024 / 1e6, kb * 1024 / line }'
done
