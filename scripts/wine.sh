#!/bin/sh
# Runs a Windows program under wine in the Windows build's own prefix (build-windows/wine, made by
# scripts/test-windows.sh), quietly and without a display, so it never waits for one.
#   wine.sh PROGRAM.exe ARGUMENTS...
repo=$(cd "$(dirname "$0")/.." && pwd)
WINEPREFIX=${WINEPREFIX:-$repo/build-windows/wine}
# 64-bit only (wine32 is not needed); without the two DLLs wine would offer to download Mono and Gecko.
WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX WINEARCH WINEDEBUG WINEDLLOVERRIDES
unset DISPLAY WAYLAND_DISPLAY
exec wine "$@"
