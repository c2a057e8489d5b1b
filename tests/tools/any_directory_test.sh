#!/bin/sh
# The tools find the source tree from where they lie, not from the current directory: the
# boundary check, started from elsewhere or through a link without an argument, checks its own
# tree (and so finds a fault planted there); the other tools are started from elsewhere and
# must get past finding their tree and their build.
#   any_directory_test.sh SOURCE_DIR BUILD_DIR   (BUILD_DIR - for a sanitized build: no Valgrind cycle)
set -u
src=$(cd "$1" && pwd)
build=$2
[ "$build" = - ] || build=$(cd "$build" && pwd)
work=$(mktemp -d /tmp/kvelin-tools-XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
bad() { echo "FAIL: $*"; status=1; }

# A copy of the tree, so that a fault can be planted in it.
mkdir -p "$work/tree" "$work/elsewhere" "$work/bin"
cp -r "$src/src" "$src/tools" "$work/tree/"
ln -s "$work/tree/tools/check-boundary.sh" "$work/bin/check-boundary"
for how in "$work/tree/tools/check-boundary.sh" "$work/bin/check-boundary"; do
  (cd "$work/elsewhere" && "$how") >"$work/out" 2>&1 || bad "$how from elsewhere fails on a clean tree: $(cat "$work/out")"
done
printf '#include "platform/sdl/sdl_backend.h"\n' >"$work/tree/src/app/planted.cpp"
for how in "$work/tree/tools/check-boundary.sh" "$work/bin/check-boundary"; do
  (cd "$work/elsewhere" && "$how") >"$work/out" 2>&1 && bad "$how from elsewhere missed a backend header in program code"
  grep -q "planted.cpp" "$work/out" || bad "$how did not name the planted file: $(cat "$work/out")"
done

# Given a directory that holds no source tree, it says so instead of finding nothing to fault.
(cd "$work/elsewhere" && "$work/tree/tools/check-boundary.sh" .) >"$work/out" 2>&1 && bad "check-boundary.sh passed a directory with no sources"

# The benchmark table given a build without the benchmarks, by a path relative to where it is
# started: it must find that build (and say what it lacks), not look for it elsewhere.
mkdir -p "$work/elsewhere/plain-build"
(cd "$work/elsewhere" && "$src/tools/bench.sh" plain-build) >"$work/out" 2>&1
grep -q "$work/elsewhere/plain-build/game/kvelin is missing" "$work/out" ||
  bad "bench.sh plain-build from elsewhere: $(cat "$work/out")"
# Without an argument it looks for build-bench in the source tree.
(cd "$work/elsewhere" && "$work/tree/tools/bench.sh") >"$work/out" 2>&1
grep -q "there is no build directory $work/tree/build-bench" "$work/out" ||
  bad "bench.sh from elsewhere without an argument: $(cat "$work/out")"

# The Valgrind cycle, given the build by a path relative to where it is started: it uses that
# build (and leaves no new one in the source tree).
if [ "$build" = - ]; then
  echo "the Valgrind cycle is left out: this build is sanitized"
else
  ln -s "$build" "$work/elsewhere/the-build"
  (cd "$work/elsewhere" && JOBS=2 "$src/tools/valgrind-run.sh" the-build) >"$work/out" 2>&1 ||
    bad "valgrind-run.sh the-build from elsewhere: $(tail -n 20 "$work/out")"
  grep -q "valgrind-run: clean" "$work/out" || bad "valgrind-run.sh the-build did not run the cycle"
  [ ! -e "$src/the-build" ] || bad "valgrind-run.sh made $src/the-build"
fi

[ $status = 0 ] && echo "ok: the tools find their tree and their build from any current directory"
exit $status
