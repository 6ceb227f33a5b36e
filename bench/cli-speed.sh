#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# terramold-cli as whole processes: start-up (info of a demo map), convert of the largest map
# against cp plus fsync, and render of the largest map at 4096 x 4096 (time, peak memory, file
# size). Usage: bench/cli-speed.sh [BUILD_DIR]. Best of five runs; peak memory from /usr/bin/time.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
cli="$build/game/Terramold/terramold-cli"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
"$build/bench/bench_compile" --write-largest "$work/largest.pmk" "$build/game/Scenery-gfx" >/dev/null

best() {  # best LABEL COMMAND...: the fastest of five runs (wall seconds), with its peak memory
  local label="$1" best_s="" best_kb="" start end s kb
  shift
  for _ in 1 2 3 4 5; do
    start=$EPOCHREALTIME
    /usr/bin/time -f "%M" -o "$work/t" "$@" >/dev/null 2>&1
    end=$EPOCHREALTIME
    s=$(awk "BEGIN{print $end - $start}")
    kb=$(cat "$work/t")
    if [ -z "$best_s" ] || awk "BEGIN{exit !($s < $best_s)}"; then best_s=$s best_kb=$kb; fi
  done
  printf '%-44s %7.4f s  %7d KiB\n' "$label" "$best_s" "$best_kb"
  last_kb=$best_kb
}

echo "load: $(cut -d' ' -f1-3 /proc/loadavg) on $(nproc) processors"
best "info jungle.pmk" "$cli" info "$build/game/Maps/jungle.pmk"
# /usr/bin/time adds a process of its own to each run; farm-bench times the command alone.
if command -v farm-bench >/dev/null; then
  farm-bench -n 20 -- "$cli" info "$build/game/Maps/jungle.pmk" 2>&1 |
    awk '/wall s/ {printf "%-44s %7.4f s  (farm-bench median of 20)\n", "info jungle.pmk", $5}'
fi
best "convert largest.pmk" "$cli" convert "$work/largest.pmk" "$work/out.pmk"
best "cp largest.pmk + fsync" sh -c "cp '$work/largest.pmk' '$work/copy.pmk' && sync '$work/copy.pmk'"
best "render largest --size 4096x4096 --fit" "$cli" render "$work/largest.pmk" "$work/big.png" \
  --size 4096x4096 --fit
awk -v kb="$last_kb" 'BEGIN {printf "render peak: %.2f frames of 64 MiB\n", kb / 65536}'
echo "render file: $(stat -c %s "$work/big.png") bytes"
