#!/bin/sh
# One full cycle of the simulated PC under Valgrind: start-up, a new-game pass, the help viewer
# with a go-to, the switches, Ctrl+R, and the full quit through the credits.
#   tools/valgrind-run.sh [BUILD_DIR]   (default: build in the source tree; kvelin-sim is built there first)
# Fails on any invalid access, use of uninitialised memory or definite/indirect leak. It works
# from any current directory (BUILD_DIR is taken from there); JOBS sets the build's parallel jobs.
set -e
here=$(pwd)
cd "$(dirname "$(readlink -f "$0")")/.."
case ${1:-} in
  "") build=$(pwd)/build ;;
  /*) build=$1 ;;
  *) build=$here/$1 ;;
esac
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" >/dev/null
cmake --build "$build" -j "${JOBS:-$(nproc)}" --target kvelin-sim game_data >/dev/null
sim=$(cd "$build" && pwd)/kvelin-sim
game=$(cd "$build/game" && pwd)
dir=$(mktemp -d /tmp/kvelin-valgrind-XXXXXX)
trap 'rm -rf "$dir"' EXIT
touch "$dir/kvelin.exe"
cp "$game/HELP.TXT" "$game/credits.tex" "$dir/"
cat > "$dir/cycle.script" <<'SCRIPT'
# new game with three players, one pass
key Down
key Enter
key Enter
key Home
key Enter
key Down
key q
# help: a page, a go-to, quit the viewer
key n
key Space
key g
key 5
key 0
key Enter
key q
# switches, high-score reset, a click outside the items
key End
key Up
key Enter
key Up
key Enter
key CtrlR
mouse 20 20
click
# the full quit through the credits
key End
key Enter
wait 1500
key Enter
SCRIPT
cd "$dir"
status=0
valgrind --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
  --show-leak-kinds=definite,indirect --track-origins=yes \
  "$sim" --script cycle.script --trace cycle.trace >cycle.out 2>valgrind.log || status=$?
grep -E "ERROR SUMMARY|definitely lost|indirectly lost|still reachable|in use at exit" valgrind.log || true
tail -1 cycle.trace
if [ "$status" -ne 0 ]; then
  echo "valgrind-run: exit $status (99 means Valgrind found errors); the full report:"
  cat valgrind.log
  exit 1
fi
echo "valgrind-run: clean"
