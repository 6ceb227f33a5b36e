#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the static Qt that the Windows build links, from Debian's own Qt source, with Debian's
# mingw-w64, once: the result lives in a cache folder outside the clone, named after the Qt
# version and everything that shapes the build, and later runs (and CI) reuse it.
# Prints the Qt prefix on stdout; everything else goes to stderr.
#
#   scripts/windows-qt.sh            build or reuse; print the prefix
#   scripts/windows-qt.sh --key      print the cache key only
#
# TERRAMOLD_CACHE_DIR names the cache (default ~/.cache/terramold); TERRAMOLD_QT_JOBS bounds
# the build's jobs (default TERRAMOLD_JOBS, else every CPU).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cache="${TERRAMOLD_CACHE_DIR:-${XDG_CACHE_HOME:-$HOME/.cache}/terramold}"
toolchain="$root/cmake/windows/mingw-w64-x86_64.cmake"
host_qt_cmake=/usr/lib/x86_64-linux-gnu/cmake

# What the editor needs of Qt and nothing more: every module left out is build time saved on a
# two-core CI machine. Desktop OpenGL (opengl32.dll, which every Windows has); the image and font
# libraries bundled, so that nothing outside the executable is needed.
qt_options=(
  -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_BUILD_TYPE=Release
  -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
  -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF
  -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=OFF
  -DFEATURE_vulkan=OFF -DFEATURE_zstd=OFF
  -DINPUT_opengl=desktop
  -DFEATURE_system_zlib=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF
  -DFEATURE_system_freetype=OFF -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_pcre2=OFF
  -DFEATURE_system_doubleconversion=OFF
  # Debian's source leaves out wintab.h, which tablet input needs.
  -DFEATURE_tabletevent=OFF
)

qt_version() {
  dpkg-query -W -f='${Version}' qt6-base-dev-tools 2>/dev/null || echo unknown
}

# Raised when what the cache holds changes (files kept beside the build), so that an older cache
# is not taken for a current one.
recipe=2

key() {
  local compiler
  compiler="$(x86_64-w64-mingw32-g++-posix -dumpfullversion 2>/dev/null || echo none)"
  local upstream
  upstream="$(qt_version)"
  upstream="${upstream%%+*}"
  {
    echo "recipe=$recipe"
    echo "qt=$(qt_version)"
    echo "mingw=$compiler"
    printf '%s\n' "${qt_options[@]}"
    cat "$toolchain"
  } | sha256sum | cut -c1-12 | sed "s/^/qt-${upstream}-mingw-static-/"
}

if [ "${1:-}" = "--key" ]; then
  key
  exit 0
fi

prefix="$cache/$(key)"
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

mkdir -p "$cache"
# One build at a time per cache: a second run waits and then finds the first one's Qt.
exec 9>"$cache/.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
  echo "$prefix"
  exit 0
fi

work="$cache/$(key).work"
rm -rf "$work" "$prefix"
mkdir -p "$work"
echo "Building the static Qt for Windows into $prefix (once; later runs reuse it)" >&2
(
  cd "$work"
  # The source of the very Qt whose host tools (moc, rcc, uic) are installed, so they agree.
  apt-get source --download-only "qt6-base=$(qt_version)" >&2
  dpkg-source -x --no-check ./qt6-base_*.dsc qtbase >&2
)
jobs="${TERRAMOLD_QT_JOBS:-${TERRAMOLD_JOBS:-$(nproc)}}"
start=$(date +%s)
cmake -S "$work/qtbase" -B "$work/build" -G Ninja \
  -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
  -DCMAKE_INSTALL_PREFIX="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_qt_cmake" \
  "${qt_options[@]}" >"$work/configure.log" 2>&1 ||
  { tail -40 "$work/configure.log" >&2; echo "Qt's configuration failed; the whole log: $work/configure.log" >&2; exit 1; }
cmake --build "$work/build" --parallel "$jobs" >"$work/build.log" 2>&1 ||
  { tail -40 "$work/build.log" >&2; echo "Qt's build failed; the whole log: $work/build.log" >&2; exit 1; }
cmake --install "$work/build" >"$work/install.log" 2>&1 ||
  { tail -20 "$work/install.log" >&2; echo "Qt's install failed; the whole log: $work/install.log" >&2; exit 1; }
# Qt's licence texts, and those of the libraries bundled into it, travel with the zip.
cp -r "$work/qtbase/LICENSES" "$prefix/LICENSES"
for lib in "$work/qtbase/src/3rdparty"/*/; do
  name="$(basename "$lib")"
  mkdir -p "$prefix/LICENSES/3rdparty/$name"
  find "$lib" -maxdepth 1 -type f \( -iname '*licen[cs]e*' -o -iname 'copying*' -o -iname 'qt_attribution.json' \) \
    -exec cp {} "$prefix/LICENSES/3rdparty/$name/" \;
  rmdir "$prefix/LICENSES/3rdparty/$name" 2>/dev/null || true
done
echo "$(qt_version)" >"$prefix/LICENSES/qt-source-version.txt"
echo "built in $(($(date +%s) - start)) s with $jobs jobs" >"$prefix/.complete"
rm -rf "$work"
echo "The static Qt is ready ($(cat "$prefix/.complete"))" >&2
echo "$prefix"
