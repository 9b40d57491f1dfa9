#!/usr/bin/env bash
# Answers the generated command lines of scripts/calc-lines.py with two vartypes-calc builds and
# compares the answers byte for byte; on a difference, shows the first lines that differ.
#   compare-calc.sh REFERENCE COMMAND...     e.g. compare-calc.sh build/convert/vartypes-calc \
#                                                   wine build-windows/convert/vartypes-calc.exe
set -euo pipefail
cd "$(dirname "$0")/.."
reference=$1
shift
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

python3 scripts/calc-lines.py >"$scratch/lines"
LC_ALL=C "$reference" <"$scratch/lines" >"$scratch/expected"
LC_ALL=C "$@" <"$scratch/lines" >"$scratch/answers"
lines=$(wc -l <"$scratch/lines")
if cmp -s "$scratch/expected" "$scratch/answers"; then
  echo "compare-calc: the same $(wc -c <"$scratch/answers") bytes of answers to $lines lines: $*"
  exit 0
fi
echo "compare-calc: the answers of $* differ from those of $reference; the first lines that differ:"
python3 - "$scratch" <<'SHOW'
import sys
folder = sys.argv[1]
read = lambda name: open(f"{folder}/{name}", "rb").read().split(b"\n")
shown = 0
for number, (line, expected, answer) in enumerate(zip(read("lines"), read("expected"), read("answers")), 1):
    if expected != answer and shown < 10:
        print(f"line {number}: {line!r}\n  reference: {expected!r}\n  other:     {answer!r}")
        shown += 1
SHOW
exit 1
