#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Terramold for 64-bit Windows on this Debian machine and lays out the zip a Windows user
# unpacks and runs: build-windows/Terramold-VERSION-windows-x64.zip (or $TERRAMOLD_WINDOWS_BUILD_DIR).
# Installs what it needs from Debian, builds the static Qt once into a cache outside the clone
# (scripts/windows-qt.sh), cross-builds with mingw-w64 and runs the art generator under wine.
#
#   scripts/build-windows.sh            the zip
#   scripts/build-windows.sh --tests    the zip, and the tests cross-built beside it (for
#                                       tests/windows/run_wine_tests.sh)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
tests=OFF
for option in "$@"; do
  case "$option" in
    --tests) tests=ON ;;
    *) echo "build-windows.sh: unknown option $option" >&2; exit 2 ;;
  esac
done

"$root/scripts/install-deps.sh" --windows
qt="$("$root/scripts/windows-qt.sh")"
build="${TERRAMOLD_WINDOWS_BUILD_DIR:-$root/build-windows}"
mkdir -p "$build"
build="$(cd "$build" && pwd)"

# Wine for the build's own steps (the art generator, the tests' listing): a prefix of the build's,
# no display, no offer to install .NET or a browser engine.
source "$root/scripts/windows-wine-env.sh" "$build/wine-prefix"

cmake -S "$root" -B "$build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$root/cmake/windows/mingw-w64-x86_64.cmake" \
  -DTERRAMOLD_QT_PREFIX="$qt" -DCMAKE_PREFIX_PATH="$qt" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DZLIB_USE_STATIC_LIBS=ON -DCMAKE_BUILD_TYPE=Release -DTERRAMOLD_WERROR=ON \
  -DTERRAMOLD_TESTS="$tests" -DTERRAMOLD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel ${TERRAMOLD_JOBS:+"$TERRAMOLD_JOBS"}

version="$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")"
name="Terramold-$version-windows-x64"
stage="$build/zip"
rm -rf "$stage"
cmake --install "$build" --prefix "$stage/$name" --strip >/dev/null
# No DLL may be needed beyond Windows' own: every library is inside the programs.
for exe in "$stage/$name"/Terramold/*.exe; do
  if x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ {print $3}' |
      grep -viE '^(api-ms-win-.*|advapi32|authz|comdlg32|d3d9|d3d11|dwmapi|dwrite|dxgi|gdi32|imm32|kernel32|msvcrt|netapi32|ole32|oleaut32|opengl32|shcore|shell32|shlwapi|user32|userenv|uxtheme|version|winmm|ws2_32|wtsapi32)\.dll$'; then
    echo "build-windows.sh: $(basename "$exe") needs the DLLs above, which Windows does not have" >&2
    exit 1
  fi
done
zip="$build/$name.zip"
rm -f "$zip"
(cd "$stage" && cmake -E tar cf "$zip" --format=zip "$name")
echo "$zip"
