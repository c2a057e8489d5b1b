#!/bin/sh
# The page's import check: the page's own modules pass; a planted import from a lower floor to a
# higher one and a planted circle on one floor fail, each named with the imports that make it.
set -u
top=$(cd "${1:?usage: $0 SOURCE_DIR}" && pwd)
check=$top/tools/check-imports.sh
fixtures=$(dirname "$(readlink -f "$0")")/page_imports
status=0

if ! out=$("$check" "$top/src/platform/web/page" 2>&1); then
  echo "FAIL: the page's modules do not pass: $out"; status=1
fi

# The check on fixture DIR must fail and say every one of the lines after it.
expect_caught() {
  what=$1 dir=$2
  shift 2
  if out=$("$check" "$fixtures/$dir" 2>&1); then
    echo "FAIL: not caught: $what"; status=1
    return
  fi
  for line in "$@"; do
    if ! printf '%s\n' "$out" | grep -qF "$line"; then
      echo "FAIL: caught but not named: $what: \"$line\" is not in: $out"; status=1
      return
    fi
  done
  echo "ok: caught $what"
}

expect_caught "an import that runs upward" upward \
  "page modules: state.js (floor 0) imports boot.js (floor 2), above its own"
expect_caught "a circle of three on one floor" circle \
  "page modules that import each other around a circle:" \
  "picture.js imports reader.js" "reader.js imports input.js" "input.js imports picture.js"
exit $status
