#!/bin/sh
# Installs the web tests' packages from the lockfile (npm ci: the pinned puppeteer-core, no
# browser download), when they are missing or older than the lockfile.
set -u
here=$(cd "$(dirname "$0")" && pwd)
command -v node >/dev/null 2>&1 || { echo "node is missing (tools/install-deps.sh installs it)"; exit 1; }
command -v npm >/dev/null 2>&1 || { echo "npm is missing (tools/install-deps.sh installs it)"; exit 1; }
if [ ! -f "$here/node_modules/.package-lock.json" ] || [ "$here/package-lock.json" -nt "$here/node_modules/.package-lock.json" ]; then
  # puppeteer-core never downloads a browser; the tests use the system's chromium.
  (cd "$here" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error) ||
    { echo "npm ci could not install the web tests' packages"; exit 1; }
fi
exit 0
