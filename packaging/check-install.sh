#!/usr/bin/env bash
# Installs a built tree into a scratch prefix and checks the desktop integration in it: both
# programs in bin/, the desktop entry naming a program and an icon that were installed, every
# icon size, and AppStream metainfo whose newest release is the project's version.
#   check-install.sh BUILD_DIR VERSION APP_ID "ICON SIZES"   (sizes separated by ";" or blanks)
set -euo pipefail
build=$1
version=$2
id=$3
sizes=$4
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" >/dev/null

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
expect_file() { [ -f "$prefix/$1" ] || fail "$1 is not installed"; }
expect_program() { [ -x "$prefix/bin/$1" ] || fail "bin/$1 is not installed as a program"; }

desktop=share/applications/$id.desktop
metainfo=share/metainfo/$id.metainfo.xml

expect_program vartypes
expect_program vartypes-calc
expect_file "$desktop"
expect_file "$metainfo"
for size in ${sizes//;/ }; do
  icon=share/icons/hicolor/${size}x${size}/apps/vartypes.png
  expect_file "$icon"
  # A PNG's width and height are the two big-endian words at bytes 16..23.
  if [ -f "$prefix/$icon" ]; then
    read -r width height < <(od -An -tu1 -j16 -N8 "$prefix/$icon" |
      awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')
    [ "$width x $height" = "$size x $size" ] || fail "$icon is $width x $height, not $size x $size"
  fi
done
expect_file share/icons/hicolor/scalable/apps/vartypes.svg
copyright=share/doc/vartypes/copyright
expect_file "$copyright"
if [ -f "$prefix/$copyright" ] && ! head -n 1 "$prefix/$copyright" | grep -qx 'SPDX-License-Identifier: MIT'; then
  fail "$copyright does not begin with the SPDX identifier MIT"
fi

if [ -f "$prefix/$desktop" ]; then
  exec_program=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$prefix/$desktop")
  [ -x "$prefix/bin/$exec_program" ] || fail "the desktop entry starts '$exec_program', which is not in bin/"
  icon_name=$(sed -n 's/^Icon=//p' "$prefix/$desktop")
  [ -f "$prefix/share/icons/hicolor/48x48/apps/$icon_name.png" ] || fail "the desktop entry's icon '$icon_name' is not installed"
fi
if [ -f "$prefix/$metainfo" ]; then
  grep -q "<id>$id</id>" "$prefix/$metainfo" || fail "the metainfo's component id is not $id"
  grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$prefix/$metainfo" ||
    fail "the metainfo does not launch $id.desktop"
  newest=$(sed -n 's/.*<release version="\([^"]*\)".*/\1/p' "$prefix/$metainfo" | head -n 1)
  [ "$newest" = "$version" ] || fail "the metainfo's newest release is '$newest', the project's version is $version"
fi

if [ "$failures" -gt 0 ]; then exit 1; fi
echo "the install tree is complete"
