#!/bin/sh
# vartypes-calc's standard streams pass every byte: a CR and a 0x1A byte reach the commands, and
# each answer ends with one LF.
#   calc-streams.sh COMMAND...     the command that runs vartypes-calc (e.g. wine calc.exe)
set -u
failures=0

check() {  # check NAME EXPECTED-FILE ACTUAL-FILE
  if cmp -s "$2" "$3"; then
    echo "ok: $1"
  else
    echo "FAILED: $1"
    echo "  expected:"; od -c "$2" | sed 's/^/    /'
    echo "  got:"; od -c "$3" | sed 's/^/    /'
    failures=$((failures + 1))
  fi
}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

printf 'int\t1\r\nint\t\0325\nint\t7\ndiv\t1\t3\n' >"$scratch/in"
printf 'error\tEConvertError\t"1\r" is an invalid integer\nerror\tEConvertError\t"\0325" is an invalid integer\nok\t7\nok\t0\t0.3333333433\t0.33333333333333\n' >"$scratch/expected"
LC_ALL=C "$@" <"$scratch/in" >"$scratch/out" 2>"$scratch/errors"
check "CR and 0x1A pass, LF ends an answer" "$scratch/expected" "$scratch/out"

exit $((failures > 0))
