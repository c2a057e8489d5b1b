#!/bin/sh
# The include check catches a circle of units, of two and of three, naming each include that
# makes it, also one that a source closes by defining what another unit's header declares; the
# clean copy of the tree passes.
set -u
. "$(dirname "$0")/planted_tree.sh"

# Each FILE:LINE pair is appended; the check must fail and name every planted include.
expect_caught() {
  what=$1
  shift
  fresh
  for plant in "$@"; do
    printf '%s\n' "${plant#*:}" >> "$work/tree/${plant%%:*}"
  done
  if out=$("$work/tree/tools/check-includes.sh" "$work/tree" 2>&1); then
    echo "FAIL: not caught: $what"; status=1
    return
  fi
  for plant in "$@"; do
    header=$(printf '%s' "${plant#*:}" | sed -E 's|.*"([^"]*/)?([^/"]*)"|\2|')
    if ! printf '%s\n' "$out" | grep -q "${plant%%:*} includes $header"; then
      echo "FAIL: caught but not named: $what: ${plant%%:*} ($out)"; status=1
      return
    fi
  done
  echo "ok: caught $what"
}

fresh
if ! out=$("$work/tree/tools/check-includes.sh" "$work/tree" 2>&1); then
  echo "FAIL: the clean tree does not pass: $out"; status=1
fi

expect_caught "two units that include each other" \
  'src/help/help_goto.cpp:#include "help/help_viewer.h"'
# machine -> program_directory -> system -> machine
expect_caught "a circle of three units across folders" \
  'src/platform/machine/machine.cpp:#include "platform/dos/program_directory.h"'
# speaker_synth.cpp is its own unit; once it defines a procedure that machine.h declares it is
# part of machine's unit as well, and its include of keyboard.h (whose source includes machine.h)
# closes a circle. Inside an unnamed namespace the same name is the file's own and ties nothing.
synth=src/platform/sound/speaker_synth.cpp
plant_part() {
  fresh
  printf '%s\n' "$@" >> "$work/tree/$synth"
  "$work/tree/tools/check-includes.sh" "$work/tree" 2>&1
}
if ! out=$(plant_part '#include "platform/keyboard.h"'); then
  echo "FAIL: an include that closes no circle is taken for one: $out"; status=1
fi
if out=$(plant_part '#include "platform/keyboard.h"' 'bool KbdEmpty() { return true; }'); then
  echo "FAIL: not caught: a source that defines what machine.h declares"; status=1
elif ! printf '%s\n' "$out" | grep -q "$synth includes keyboard.h (it defines what machine.h declares)"; then
  echo "FAIL: caught but not named: a source that defines what machine.h declares ($out)"; status=1
else
  echo "ok: caught a source that defines what another unit's header declares"
fi
if ! out=$(plant_part '#include "platform/keyboard.h"' 'namespace {' 'bool KbdEmpty() { return true; }' '}  // namespace'); then
  echo "FAIL: a file's own procedure in an unnamed namespace is taken for another unit's: $out"; status=1
fi
exit $status
