#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the file-reader fuzzers with clang and runs each for a bounded time (SECONDS, default 60),
# starting from its corpus in fuzz/corpus/ and what earlier runs here added to it (kept in the
# build folder). An input that makes a target fail is written to build-fuzz/artifacts/; once the
# fault is mended, add it to the target's folder in fuzz/corpus/, where every test run tries it.
#   scripts/run-fuzzers.sh [SECONDS]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
case "$seconds" in
  *[!0-9]* | "") echo "usage: $0 [SECONDS]" >&2; exit 2 ;;
esac
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERRAMOLD_FUZZ=ON -DTERRAMOLD_WERROR=ON -DTERRAMOLD_WITH_QT=OFF -DTERRAMOLD_BENCH=OFF \
  -DTERRAMOLD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel --target fuzz_mapfile fuzz_polymapfile fuzz_inifile fuzz_seeds

# fuzz TARGET CORPUS [OPTIONS...]: the tree's corpus copied in beside the inputs found before,
# then a bounded run.
fuzz() {
  local target="$1" corpus="$2"
  shift 2
  mkdir -p "$build/corpus/$corpus" "$build/artifacts"
  cp -n "$root/fuzz/corpus/$corpus/"* "$build/corpus/$corpus/"
  echo "$(basename "$target"): ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$corpus-" "$@" "$build/corpus/$corpus" 2>&1 | tail -n 12
}

fuzz "$build/fuzz/fuzz_mapfile" map
fuzz "$build/fuzz/fuzz_polymapfile" polymap
fuzz "$build/fuzz/fuzz_inifile" ini

# The image files of the game folder go through Qt's decoders, so their target needs a build with
# Qt.
qt_build="$root/build-fuzz-qt"
CXX=clang++ cmake -S "$root" -B "$qt_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERRAMOLD_FUZZ=ON -DTERRAMOLD_WERROR=ON -DTERRAMOLD_BENCH=OFF -DTERRAMOLD_TESTS=OFF >/dev/null
cmake --build "$qt_build" --parallel --target fuzz_image
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen fuzz "$qt_build/fuzz/fuzz_image" image \
  -max_len=65536
