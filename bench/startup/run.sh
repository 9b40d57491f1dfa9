#!/usr/bin/env bash
# Start-up time and peak memory of vartypes against the floor, the smallest Qt Widgets program that
# shows one empty window, built with the same flags.
#
#   bench/startup/run.sh [RUNS]     RUNS runs of each program, interleaved (default 20)
#
# Builds both in build-startup/ (BUILD_DIR=... to choose another folder; VARTYPES_BIN=... to time
# another vartypes, for example an installed /usr/bin/vartypes), starts its own Xvfb on a free
# display without a window manager, and prints the median of each figure and the ratio
# vartypes/floor. "Shown" is the server's MapNotify of the program's first top-level window,
# counted from just before the fork; peak memory is the program's maximum resident set; processor
# time is the user and system time over the whole run (start, the settle time, closing).
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-20}
build=${BUILD_DIR:-build-startup}
settle_ms=300

scripts/install-deps.sh bench
cmake -S . -B "$build" -G Ninja -DVARTYPES_TESTS=OFF -DVARTYPES_BENCH=ON >/dev/null
cmake --build "$build" --target vartypes startup_floor startup_watch
watch=$build/bench/startup/startup_watch
floor=$build/bench/startup/startup_floor
vartypes=${VARTYPES_BIN:-$build/app/vartypes}

work=$(mktemp -d)
xvfb=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb picks the first free display itself and writes its number to the descriptor given.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
if [ ! -s "$work/display" ]; then
  echo "startup: Xvfb did not start:" >&2; cat "$work/xvfb.log" >&2; exit 1
fi
mkdir -m 700 "$work/runtime"
export DISPLAY=":$(cat "$work/display")" QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$work/runtime"
unset WAYLAND_DISPLAY

# measure NAME PROGRAM: one run, its "MAP_MS PEAK_RSS_KIB EXIT CPU_MS" line appended to $work/NAME.
measure() {
  if ! "$watch" --settle "$settle_ms" "$2" >>"$work/$1" 2>>"$work/$1.log"; then
    echo "startup: $1 did not start and close cleanly: $(tail -n 1 "$work/$1")" >&2
    tail -n 20 "$work/$1.log" >&2
    exit 1
  fi
}

# A first run of each fills the page cache and the font cache; it is not counted.
measure floor "$floor"; measure vartypes "$vartypes"
: >"$work/floor"; : >"$work/vartypes"
for ((run = 0; run < runs; run++)); do
  # Alternating the order keeps either program from always running just after the other.
  if ((run % 2)); then measure floor "$floor"; measure vartypes "$vartypes"
  else measure vartypes "$vartypes"; measure floor "$floor"; fi
done

# median NAME COLUMN
median() {
  cut -d ' ' -f "$2" "$work/$1" | sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
floor_ms=$(median floor 1); floor_kib=$(median floor 2); floor_cpu=$(median floor 4)
vartypes_ms=$(median vartypes 1); vartypes_kib=$(median vartypes 2); vartypes_cpu=$(median vartypes 4)

echo "startup: $runs runs of each on Xvfb $DISPLAY, medians"
awk -v fm="$floor_ms" -v fk="$floor_kib" -v fc="$floor_cpu" \
    -v vm="$vartypes_ms" -v vk="$vartypes_kib" -v vc="$vartypes_cpu" 'BEGIN {
  printf "%-16s %12s %16s %16s\n", "", "shown (ms)", "peak RSS (MiB)", "processor (ms)"
  printf "%-16s %12.1f %16.1f %16.1f\n", "floor", fm, fk / 1024, fc
  printf "%-16s %12.1f %16.1f %16.1f\n", "vartypes", vm, vk / 1024, vc
  printf "%-16s %11.2fx %15.2fx %15.2fx\n", "vartypes/floor", vm / fm, vk / fk, vc / fc
  print "goal: 1.15x or less for the time shown and the peak RSS"
}'
