#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The threaded code under ThreadSanitizer: Compile Map's team, the fork-join helper, the software
# device's bands and the PNG encoder's, the undo history's packer and the editor's background
# writers, the problems list's checker and the search of the sectors polygons reach. Only the two
# test programs that hold their tests are built, and only those tests run (less the long
# comparison with the one-threaded reference on random maps, whose threads the other compile
# tests cover).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${TERRAMOLD_TSAN_BUILD_DIR:-$root/build-tsan}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTERRAMOLD_TSAN=ON \
  -DTERRAMOLD_WERROR=ON -DTERRAMOLD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel ${TERRAMOLD_JOBS:+"$TERRAMOLD_JOBS"} \
  --target terramold_core_tests terramold_view_tests

runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime" TMPDIR="$runtime"
# Any report fails the run; the frames are drawn without a display.
export TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1" QT_QPA_PLATFORM=offscreen
"$build/tests/terramold_core_tests" --gtest_brief=1 \
  --gtest_filter='ThreadTeam.*:CompileMap.*:RunCompileMap.*:UndoPacking.*:UndoEditor.*:UndoRules.*:Compaction.*:Recovery.*:Checker.*:SectorReach.*-CompileMap.FastEqualsReferenceOnRandomMaps'
"$build/tests/terramold_view_tests" --gtest_brief=1 \
  --gtest_filter='SoftwareDevice.*:SoftwareDeviceFrame.*:PngEncoder.*:RenderOnSoftware.*'
