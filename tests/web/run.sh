#!/bin/sh
# Runs one page scenario: tests/web/run.sh SCENARIO SITE_DIR BUILD_DIR
# Skips (exit 77) only when the site has not been built; installs the pinned packages from the
# lockfile when they are missing or older than it.
set -u
here=$(cd "$(dirname "$0")" && pwd)
scenario=$1
site=$2
build=$3
if [ ! -f "$site/index.html" ]; then
  echo "SKIP: no site in $site (make web builds it)"
  exit 77
fi
command -v node >/dev/null 2>&1 || { echo "FAIL: node is missing (tools/install-deps.sh installs it)"; exit 1; }
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  (cd "$here" && npm ci --no-audit --no-fund --loglevel=error) || { echo "FAIL: npm ci could not install the test packages"; exit 1; }
fi
exec node "$here/scenarios/$scenario.mjs" "$site" "$build"
