#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that building, running and testing Terramold need. As root it
# runs apt-get itself; otherwise it prints the exact command and stops.
#   --with-fuzz   clang and its fuzzing run-time
#   --windows     the Windows cross-build: mingw-w64, zlib for it, wine to run and test what it
#                 makes, GoogleTest's sources, and Debian's source of its Qt (a deb-src entry)
set -euo pipefail

packages=(
  cmake ninja-build g++ pkg-config
  qt6-base-dev libqt6opengl6-dev libgl-dev libegl-dev
  libgl1-mesa-dri libglx-mesa0 libegl-mesa0
  libgtest-dev libbenchmark-dev zlib1g-dev
  xvfb xauth openbox libxcb-xtest0-dev libx11-dev fontconfig fonts-dejavu-core fonts-dejavu-extra
  shared-mime-info desktop-file-utils xdg-utils appstream man-db xdotool
)
windows=false
for option in "$@"; do
  case "$option" in
    --with-fuzz) packages+=(clang libclang-rt-14-dev) ;;
    --windows)
      windows=true
      packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev wine64 wine googletest
                 qt6-base-dev-tools dpkg-dev xz-utils xdotool) ;;
    *) echo "install-deps.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

# apt-get source needs Debian's source packages listed; the Windows build takes its Qt from there.
deb_src=/etc/apt/sources.list.d/terramold-deb-src.sources
need_source=false
if $windows && ! grep -rqsE '^(Types:.*deb-src|deb-src )' /etc/apt/sources.list /etc/apt/sources.list.d/; then
  need_source=true
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && ! $need_source && exit 0

if [ "$(id -u)" -ne 0 ]; then
  echo "Terramold needs these packages. Install them, then run this again:" >&2
  if $need_source; then
    echo "  printf 'Types: deb-src\\nURIs: http://deb.debian.org/debian\\nSuites: bookworm\\nComponents: main\\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\\n' | sudo tee $deb_src" >&2
    echo "  sudo apt-get update" >&2
  fi
  [ ${#missing[@]} -gt 0 ] && echo "  sudo apt-get install -y --no-install-recommends ${missing[*]}" >&2
  exit 1
fi
if $need_source; then
  printf 'Types: deb-src\nURIs: http://deb.debian.org/debian\nSuites: bookworm\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' >"$deb_src"
fi
export DEBIAN_FRONTEND=noninteractive
apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
