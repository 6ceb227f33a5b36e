#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds Terramold and runs every test. The OpenGL tests need a display: without one, a virtual
# X display is started for the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/build.sh"
build="${TERRAMOLD_BUILD_DIR:-$root/build}"

runtime="$(mktemp -d)"
chmod 700 "$runtime"
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR="$runtime"
# The tests' folders are named after the tests: a run of its own keeps two checkouts tested at once
# from clearing each other's folders.
export TMPDIR="$runtime/tmp"
mkdir "$TMPDIR"

log="$runtime/ctest.log"
ctest_command=(ctest --test-dir "$build" --output-on-failure --no-label-summary -j "${TERRAMOLD_JOBS:-$(nproc)}")
# Xvfb picks its own free display number: xvfb-run's choice collides when two runs start at once.
if [ -z "${DISPLAY:-}" ] && command -v Xvfb >/dev/null; then
  ctest_command=(bash "$root/tests/shell/run_on_own_display.sh" "${ctest_command[@]}")
fi
status=0
"${ctest_command[@]}" 2>&1 | tee "$log" || status=$?
# ctest lists skipped tests after its summary; repeat the summary so that it is the last line.
grep -E "tests passed|tests failed" "$log" | tail -n 1
exit "$status"
