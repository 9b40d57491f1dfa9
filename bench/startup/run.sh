#!/usr/bin/env bash
# Start-up time and peak memory of vartypes against two floors built with the same flags: the
# empty window, the smallest Qt Widgets program that shows a window, and the peer, vartypes' window
# written by hand as a plain Qt Widgets program (bench/startup/PlainWindow.cpp).
#
#   bench/startup/run.sh [RUNS]     RUNS runs of each program, interleaved (default 20)
#
# Builds all three in build-startup/ (BUILD_DIR=... to choose another folder; VARTYPES_BIN=... to
# time another vartypes, for example an installed /usr/bin/vartypes), starts its own Xvfb on a free
# display without a window manager and its own session bus, the same for all three (without one,
# Qt's accessibility bridge waits for a bus to be started at the first event, a cost of the
# harness, not of the program), and prints the median of each figure and the ratios of vartypes to
# each floor. "Shown" is the server's MapNotify of the program's first top-level window,
# counted from just before the fork; peak memory is the program's maximum resident set; processor
# time is the user and system time over the whole run (start, the settle time, closing).
set -euo pipefail
cd "$(dirname "$0")/../.."

runs=${1:-20}
build=${BUILD_DIR:-build-startup}
settle_ms=300

scripts/install-deps.sh bench
cmake -S . -B "$build" -G Ninja -DVARTYPES_TESTS=OFF -DVARTYPES_BENCH=ON >/dev/null
cmake --build "$build" --target vartypes startup_floor startup_peer startup_watch
watch=$build/bench/startup/startup_watch
floor=$build/bench/startup/startup_floor
peer=$build/bench/startup/startup_peer
vartypes=${VARTYPES_BIN:-$build/app/vartypes}

work=$(mktemp -d)
xvfb=
bus=
cleanup() {
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; fi
  if [ -n "$bus" ]; then kill "$bus" 2>/dev/null || true; fi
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

# One session bus for every run of every program.
dbus-daemon --session --fork --nopidfile --print-address=4 --print-pid=5 4>"$work/bus" 5>"$work/bus.pid"
bus=$(cat "$work/bus.pid")
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$work/bus")

# measure NAME PROGRAM: one run, its "MAP_MS PEAK_RSS_KIB EXIT CPU_MS" line appended to $work/NAME.
measure() {
  if ! "$watch" --settle "$settle_ms" "$2" >>"$work/$1" 2>>"$work/$1.log"; then
    echo "startup: $1 did not start and close cleanly: $(tail -n 1 "$work/$1")" >&2
    tail -n 20 "$work/$1.log" >&2
    exit 1
  fi
}

# A first run of each fills the page cache and the font cache; it is not counted.
measure floor "$floor"; measure peer "$peer"; measure vartypes "$vartypes"
: >"$work/floor"; : >"$work/peer"; : >"$work/vartypes"
for ((run = 0; run < runs; run++)); do
  # Rotating the order keeps each program from always running just after the same other one.
  case $((run % 3)) in
    0) measure vartypes "$vartypes"; measure peer "$peer"; measure floor "$floor" ;;
    1) measure peer "$peer"; measure floor "$floor"; measure vartypes "$vartypes" ;;
    2) measure floor "$floor"; measure vartypes "$vartypes"; measure peer "$peer" ;;
  esac
done

# median NAME COLUMN
median() {
  cut -d ' ' -f "$2" "$work/$1" | sort -g | awk '{ v[NR] = $1 }
    END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
row() {  # NAME
  printf '%-16s %12.1f %16.1f %16.1f\n' "$1" "$(median "$1" 1)" "$(median "$1" 2 | awk '{ print $1 / 1024 }')" "$(median "$1" 4)"
}
ratio() {  # NAME FLOOR: each figure of NAME divided by FLOOR's
  local figures=()
  for column in 1 2 4; do
    figures+=("$(awk -v a="$(median "$1" "$column")" -v b="$(median "$2" "$column")" 'BEGIN { print a / b }')")
  done
  printf '%-16s %11.2fx %15.2fx %15.2fx\n' "$1/$2" "${figures[@]}"
}

echo "startup: $runs runs of each on Xvfb $DISPLAY with a session bus, medians"
printf '%-16s %12s %16s %16s\n' "" "shown (ms)" "peak RSS (MiB)" "processor (ms)"
row floor
row peer
row vartypes
ratio vartypes floor
ratio vartypes peer
echo "goal: vartypes/peer 1.00x or less for the time shown and the peak RSS"
