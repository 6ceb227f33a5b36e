#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the file-reader fuzzers with clang and runs each for a bounded time (seconds, default 60).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-60}"
build="$root/build-fuzz"
CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERRAMOLD_FUZZ=ON -DTERRAMOLD_WERROR=ON -DTERRAMOLD_WITH_QT=OFF -DTERRAMOLD_BENCH=OFF \
  -DTERRAMOLD_TESTS=OFF >/dev/null
cmake --build "$build" --parallel --target fuzz_mapfile fuzz_polymapfile fuzz_inifile fuzz_seeds

corpus="$build/corpus"
mkdir -p "$corpus/map" "$corpus/polymap" "$corpus/ini"
# The settings files of the tests' fixtures start the ini corpus.
find "$root/tests/data" -name '*.ini' -exec cp {} "$corpus/ini/" \; 2>/dev/null || true
printf '[Option]\r\nGameDir=../game\r\nZoom=$1F\r\n\r\n[History]\nFile1=a.pmk\n' >"$corpus/ini/seed.ini"
ASAN_OPTIONS=detect_leaks=0 "$build/fuzz/fuzz_seeds" "$corpus/map" "$corpus/polymap"
for target in map polymap ini; do
  echo "fuzz_${target}file: ${seconds}s"
  "$build/fuzz/fuzz_${target}file" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
    -print_final_stats=1 "$corpus/$target" 2>&1 | tail -n 12
done

# The image files of the game folder go through Qt's decoders, so their target needs a build with
# Qt; the seeds are our own pictures and a 2 x 1 BMP with one pure-green pixel.
qt_build="$root/build-fuzz-qt"
CXX=clang++ cmake -S "$root" -B "$qt_build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DTERRAMOLD_FUZZ=ON -DTERRAMOLD_WERROR=ON -DTERRAMOLD_BENCH=OFF -DTERRAMOLD_TESTS=OFF >/dev/null
cmake --build "$qt_build" --parallel --target fuzz_image
mkdir -p "$corpus/image"
cp "$root"/tests/data/golden/*.png "$corpus/image/"
printf 'BM\x3e\x00\x00\x00\x00\x00\x00\x00\x36\x00\x00\x00\x28\x00\x00\x00\x02\x00\x00\x00\x01\x00\x00\x00\x01\x00\x18\x00\x00\x00\x00\x00\x08\x00\x00\x00\x13\x0b\x00\x00\x13\x0b\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\xff\x00\x10\x20\x30\x00\x00' \
  >"$corpus/image/green.bmp"
echo "fuzz_image: ${seconds}s"
ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen "$qt_build/fuzz/fuzz_image" \
  -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 -max_len=65536 \
  -print_final_stats=1 "$corpus/image" 2>&1 | tail -n 12
