#!/bin/sh
# The include check catches a circle of units, of two and of three, naming each include that
# makes it; the clean copy of the tree passes.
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
exit $status
