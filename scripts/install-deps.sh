#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Terramold need. As root it
# runs apt-get itself; otherwise it prints the exact command and stops.
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libegl-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libgtest-dev libbenchmark-dev zlib1g-dev
  xvfb xauth openbox libxcb-xtest0-dev libx11-dev fontconfig fonts-dejavu-core fonts-dejavu-extra
  shared-mime-info desktop-file-utils xdg-utils appstream man-db xdotool
)
if [ "${1:-}" = "--with-fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Terramold needs these packages. Install them, then run this again:" >&2
  echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
apt-get install -y -qq --no-install-recommends "${missing[@]}"
