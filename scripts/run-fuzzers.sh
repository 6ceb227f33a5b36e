#!/usr/bin/env bash
# Builds the file-reader fuzzers with clang and runs each for a bounded time (seconds, default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERRAMOLD_FUZZ=ON -DTERRAMOLD_WERROR=ON -DTERRAMOLD_WITH_QT=OFF -DTERRAMOLD_BENCH=OFF \
  -DTERRAMOLD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel --target fuzz_mapfile fuzz_polymapfile fuzz_seeds

corpus="$build/corpus"
mkdir -p "$corpus/map" "$corpus/polymap"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_seeds" "$corpus/map" "$corpus/polymap"
for target in map polymap; do
  echo "fuzz_${target}file: ${seconds}s"
  "$build/fuzz/fuzz_${target}file" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$corpus/$target" 2>&1 | tail -n 12
done
