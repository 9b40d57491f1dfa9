#!/usr/bin/env bash
# Installs the Debian packages that vartypes needs and that are missing.
#   install-deps.sh run     what building and starting the program needs
#   install-deps.sh test    that, plus what the tests need (and the "," locale they use)
#   install-deps.sh bench   that of run, plus what bench/startup/run.sh needs (Xlib, Xvfb)
#   install-deps.sh fuzz    that of run, plus clang with libFuzzer for scripts/fuzz.sh
#   install-deps.sh clang   clang 14, for the second compiler's build
#   install-deps.sh windows the mingw-w64 cross compiler and wine, for the Windows build
#   install-deps.sh aarch64 the aarch64 cross compiler, qemu-user and arm64 Qt 6 and GoogleTest
set -euo pipefail

purpose=${1:-run}
packages=(cmake ninja-build g++ qt6-base-dev libgl-dev)
if [ "$purpose" = test ]; then
  packages+=(libgtest-dev libgmock-dev libbenchmark-dev locales
            xvfb openbox xdotool xclip imagemagick x11-utils dbus-daemon at-spi2-core python3-pyatspi fonts-dejavu-core fonts-noto-core fonts-cantarell
            desktop-file-utils appstream)
fi
if [ "$purpose" = fuzz ]; then
  packages+=(clang-14 libclang-rt-14-dev)
fi
if [ "$purpose" = bench ]; then
  packages+=(libbenchmark-dev libx11-dev xvfb dbus-daemon)
fi
if [ "$purpose" = clang ]; then
  packages+=(clang-14)
fi
if [ "$purpose" = windows ]; then
  # GoogleTest is built from the sources that libgtest-dev ships.
  packages=(cmake ninja-build libgtest-dev g++-mingw-w64-x86-64-posix wine wine64)
fi
if [ "$purpose" = aarch64 ]; then
  packages=(cmake ninja-build g++-aarch64-linux-gnu qemu-user
            qt6-base-dev:arm64 libgl-dev:arm64 libgtest-dev:arm64 libgmock-dev:arm64 qt6-base-dev-tools)
fi

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

# arm64 packages install beside the amd64 ones (multiarch); the architecture is added once.
if [ "$purpose" = aarch64 ] && ! dpkg --print-foreign-architectures | grep -qx arm64; then
  as_root dpkg --add-architecture arm64
fi

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  # Wait for another apt or dpkg run to finish instead of failing at once.
  as_root apt-get -o DPkg::Lock::Timeout=900 update -qq
  as_root env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi

# The tests check the decimal comma of a Russian locale.
if [ "$purpose" = test ] && ! locale -a 2>/dev/null | grep -qix 'ru_RU.utf8'; then
  echo "Generating the locale ru_RU.UTF-8"
  as_root sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
