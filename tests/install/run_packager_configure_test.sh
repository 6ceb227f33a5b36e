#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures Terramold as a packager does, from a copy of the sources without the test, benchmark
# and fuzzing code, with GoogleTest and Google Benchmark hidden from find_package (CMake's
# CMAKE_DISABLE_FIND_PACKAGE_<name> makes any find_package of them, REQUIRED or not, fail, just as
# on a machine without them), and checks what the build would make: the programs and the game
# folder, no test and no benchmark (benchmarks are built only when asked for). Then the static
# terramold-cli: an option.
# Usage: run_packager_configure_test.sh SOURCE_DIR WORK_DIR
set -euo pipefail
source="$1"
work="$2"
rm -rf "$work"
mkdir -p "$work/src"
fail() { echo "FAIL: $*" >&2; exit 1; }

# The sources a release tarball would hold, less what no packager needs to build the programs.
if git -C "$source" rev-parse --show-toplevel >/dev/null 2>&1; then
  (cd "$source" && git ls-files -co --exclude-standard) |
    grep -v -E '^(tests|bench|fuzz)/|^art/art_test\.cpp$' |
    (cd "$source" && xargs -d '\n' cp --parents -t "$work/src")
else
  cp -r "$source/." "$work/src"
  rm -rf "$work/src/tests" "$work/src/bench" "$work/src/fuzz" "$work/src/art/art_test.cpp" \
    "$work/src/build"*
fi
[ ! -e "$work/src/tests" ] || fail "the copy still has tests/"

hidden=(-DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON)
configure() {
  local name="$1"
  shift
  cmake -S "$work/src" -B "$work/$name" -G Ninja "$@" >"$work/$name.log" 2>&1 ||
    { cat "$work/$name.log" >&2; fail "configure $name ($*)"; }
}
targets() { ninja -C "$work/$1" -t targets all | sed 's/:.*//' | sed 's|.*/||' | sort -u; }

for switch in -DBUILD_TESTING=OFF -DTERRAMOLD_TESTS=OFF; do
  name="$(tr -dc 'A-Za-z' <<<"${switch%=*}")"
  configure "$name" "${hidden[@]}" "$switch"
  made="$(targets "$name")"
  for want in terramold terramold-cli terramold-cli-render terramold-game-art; do
    grep -qx "$want" <<<"$made" || fail "$switch: no target $want"
  done
  if grep -E '_tests$|^bench_|gtest|benchmark' <<<"$made"; then
    fail "$switch: test or benchmark targets above"
  fi
  grep -rq --include=CTestTestfile.cmake '^add_test' "$work/$name" && fail "$switch: tests were listed"
done

# The static terramold-cli: a static PIE by default (the driver takes the last of -pie and
# -static-pie on the link line), linked like the rest when turned off.
link_of_cli() {
  grep -A6 '^build [^:]*terramold-cli: ' "$work/$1/build.ninja" | grep -E 'LINK_(FLAGS|LIBRARIES)'
}
last_pie="$(link_of_cli DBUILDTESTING | grep -oE -- '-(static-)?pie\b' | tail -n 1)"
[ "$last_pie" = "-static-pie" ] ||
  fail "terramold-cli is not linked as a static PIE by default: $(link_of_cli DBUILDTESTING)"
configure static-off "${hidden[@]}" -DBUILD_TESTING=OFF -DTERRAMOLD_STATIC_CLI=OFF
link_of_cli static-off | grep -q -- '-static' &&
  fail "TERRAMOLD_STATIC_CLI=OFF still links statically: $(link_of_cli static-off)"
echo "configured without tests, benchmarks or GoogleTest; static terramold-cli optional"
