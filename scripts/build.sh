#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what is missing, then configures and builds Terramold into build/ (or $TERRAMOLD_BUILD_DIR).
# With target names as arguments only those are built (and what they need); without, everything.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
build="${TERRAMOLD_BUILD_DIR:-$root/build}"
# A developer build: warnings are errors here, never in a plain cmake build; the benchmarks too.
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRAMOLD_WERROR=ON \
  -DTERRAMOLD_BENCH=ON >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
# TERRAMOLD_JOBS bounds the build on a shared machine; by default every CPU.
cmake --build "$build" --parallel ${TERRAMOLD_JOBS:+"$TERRAMOLD_JOBS"} "${targets[@]}"
