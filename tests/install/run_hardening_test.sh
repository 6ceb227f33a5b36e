#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The programs of a build carry the hardening a distribution expects, read from the files as
# hardening-check reads them (readelf, which comes with the compiler): position-independent
# (loaded at a new address each run), a read-only GOT bound at start (-z relro -z now), the stack
# protector, and fortified library calls. terramold-cli, a static PIE by default, is checked in
# its symbol table and its code, where a static program keeps those calls (hardening-check looks
# for them among the dynamic symbols only, which a static program has none of). x86-64 only.
# Usage: run_hardening_test.sh PROGRAM_DIR
set -euo pipefail
dir="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

for name in terramold terramold-cli terramold-cli-render; do
  program="$dir/$name"
  [ -x "$program" ] || fail "no program $program"
  header="$(readelf -h "$program")"
  segments="$(readelf -lW "$program")"
  dynamic="$(readelf -dW "$program")"
  grep -q 'Type: *DYN' <<<"$header" || fail "$name is not position-independent: $(grep Type: <<<"$header")"
  grep -q 'FLAGS_1.*PIE' <<<"$dynamic" || fail "$name is not marked PIE"
  grep -q 'GNU_RELRO' <<<"$segments" || fail "$name has no read-only relocations (-z relro)"
  grep -q 'BIND_NOW\|FLAGS_1.*NOW' <<<"$dynamic" || fail "$name is not bound at start (-z now)"
  if grep -q 'INTERP' <<<"$segments"; then
    symbols="$(readelf -W --dyn-syms "$program")"
    kind="dynamic"
  else
    symbols="$(readelf -W --syms "$program")"
    kind="static"
  fi
  if [ "$kind" = dynamic ]; then
    grep -q '__stack_chk_fail' <<<"$symbols" || fail "$name ($kind) has no stack protector"
  else
    # The C library brings its own protected functions: ours must read the canary themselves.
    guarded="$(objdump -d --no-show-raw-insn -C "$program" |
      awk '/^[0-9a-f]+ <terramold::/ {f = 1; next} /^[0-9a-f]+ </ {f = 0} f && /%fs:0x28/ {n++}
           END {print n + 0}')"
    [ "$guarded" -gt 0 ] || fail "$name ($kind): none of our functions has a stack protector"
  fi
  grep -Eq '__[a-z0-9_]+_chk\b' <<<"$symbols" || fail "$name ($kind) calls no fortified function"
  echo "$name: $kind, PIE, relro, now, stack protector, fortified"
done
