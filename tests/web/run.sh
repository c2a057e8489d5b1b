#!/bin/sh
# Runs one page scenario: tests/web/run.sh SCENARIO SITE_DIR BUILD_DIR
# Skips (exit 77) only when the site has not been built (make test builds it; a bare ctest may
# not have); installs the pinned packages first when they are missing.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scenario=$1
site=$2
build=$3
if [ ! -f "$site/index.html" ]; then
  echo "SKIP: no site in $site (make web builds it, make test too)"
  exit 77
fi
"$here/install.sh" || { echo "FAIL: the test packages are missing"; exit 1; }
exec node "$here/scenarios/$scenario.mjs" "$site" "$build"
