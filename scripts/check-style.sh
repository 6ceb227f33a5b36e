#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The style checks of CI: every C++ file of the tree formatted as .clang-format says, and the core
# libraries free of what a small clang-tidy set (bugprone-*, less its noisy checks) finds.
# Bounded: clang-tidy runs on the core's sources only, a few files at a time in parallel.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
cd "$root"
jobs="${TERRAMOLD_STYLE_JOBS:-6}"

echo "== clang-format"
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

echo "== licence headers"
# Every source of ours says its licence in its first lines, as distributions check.
unlabelled=()
while IFS= read -r file; do
  head -n 3 "$file" | grep -q 'SPDX-License-Identifier: GPL-3.0-or-later' || unlabelled+=("$file")
done < <(git ls-files '*.cpp' '*.h' '*.sh' '*.cmake' 'CMakeLists.txt' '*/CMakeLists.txt' .ci/run)
if [ ${#unlabelled[@]} -gt 0 ]; then
  echo "no 'SPDX-License-Identifier: GPL-3.0-or-later' in the first three lines of:" >&2
  printf '  %s\n' "${unlabelled[@]}" >&2
  exit 1
fi

echo "== clang-tidy on the core"
checks='-*,bugprone-*,-bugprone-easily-swappable-parameters,-bugprone-narrowing-conversions'
checks+=',-bugprone-implicit-widening-of-multiplication-result,-bugprone-misplaced-widening-cast'
build="${TERRAMOLD_TIDY_BUILD_DIR:-$root/build-tidy}"
cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTERRAMOLD_WITH_QT=OFF \
  -DTERRAMOLD_BENCH=OFF >/dev/null
# The platform layer's POSIX half is what this system compiles; the Windows half is built by the
# cross-compiler with the same warnings.
ls src/platform/*.cpp src/platform/posix/*.cpp src/document/*.cpp src/tools/*.cpp src/editing/*.cpp |
  xargs -P "$jobs" -n 4 clang-tidy -p "$build" --quiet --warnings-as-errors='*' \
    --checks="$checks" 2>/dev/null
echo "style checks passed"
