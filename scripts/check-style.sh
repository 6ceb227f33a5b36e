#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The style checks of CI: every C++ file of the tree formatted as .clang-format says, every source
# labelled with its licence, and every source of src/ free of what .clang-tidy's checks find
# (TERRAMOLD_STYLE_JOBS files at a time).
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

echo "== clang-tidy on src"
# The checks are .clang-tidy's. Every library of src is configured (the view and the window need
# Qt's headers), none built.
build="${TERRAMOLD_TIDY_BUILD_DIR:-$root/build-tidy}"
cmake -S . -B "$build" -G Ninja -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DTERRAMOLD_WITH_QT=ON \
  -DTERRAMOLD_TESTS=OFF -DTERRAMOLD_BENCH=OFF -DTERRAMOLD_FUZZ=OFF >/dev/null
# The sources this system compiles: the platform layer's Windows half is built by the
# cross-compiler with the same warnings. The largest first, one to a process, so that none is left
# running alone at the end.
grep -o '"file": "[^"]*"' "$build/compile_commands.json" | sed 's/^"file": "//; s/"$//' |
  grep "^$root/src/" | sort -u | xargs wc -c | sort -rn | awk '$2 != "total" { print $2 }' |
  xargs -P "$jobs" -n 1 clang-tidy -p "$build" --quiet 2>/dev/null
echo "style checks passed"
