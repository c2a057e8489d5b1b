#!/bin/sh
# The real window under Xvfb: start-up to the main menu, its pixels against the simulated PC's
# picture of the same screen (scale undone), then K quits with exit code 0.
# Usage: real_window_test.sh BUILD_DIR
set -u
build=$(cd "$1" && pwd)
game=$build/game
work=$(mktemp -d /tmp/kvelin-xvfb-XXXXXX)
xvfb_pid=""
prog_pid=""
cleanup() {
  [ -n "$prog_pid" ] && kill "$prog_pid" 2>/dev/null
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null
  [ -n "${KVELIN_KEEP_CASES:-}" ] || rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in Xvfb xdotool xwd convert; do
  command -v $tool >/dev/null 2>&1 || fail "$tool is missing (tools/install-deps.sh installs it)"
done

# The simulated PC's picture of the main menu.
mkdir -p "$work/sim" "$work/real"
: > "$work/sim/kvelin.exe"
cp "$game/HELP.TXT" "$game/credits.tex" "$work/sim/"
printf 'screenshot sim.png\nkey k\n' > "$work/sim/script"
(cd "$work/sim" && "$build/kvelin-sim" --script script -- /nomouse >/dev/null 2>&1) ||
  fail "kvelin-sim did not run the menu"
[ -f "$work/sim/sim.png" ] || fail "no simulated screenshot"

# A display of our own.
. "$(dirname "$0")/../../../tools/x-display.sh"
start_display

cp "$game/kvelin" "$game/HELP.TXT" "$game/credits.tex" "$work/real/"
(cd "$work/real" && SDL_AUDIODRIVER=dummy ./kvelin /nomouse >out.txt 2>err.txt; echo $? >rc.txt) &
prog_pid=$!

win=$(xdotool search --sync --name '^Kvelinada$' 2>/dev/null | head -n 1)
[ -n "$win" ] || fail "no window appeared"
# The start-up checks pause for 1776 ms before the menu is drawn.
sleep 3
xwd -id "$win" -silent | convert xwd:- "$work/real.png" || fail "no screenshot of the window"

width=$(convert "$work/real.png" -format '%w' info:)
height=$(convert "$work/real.png" -format '%h' info:)
scale=$((width / 640))
[ $((height / 480)) -lt $scale ] && scale=$((height / 480))
[ $scale -ge 1 ] || fail "window of ${width}x${height} is smaller than the page"
offx=$(((width - 640 * scale) / 2))
offy=$(((height - 480 * scale) / 2))

pixel() { convert "$1" -format "%[pixel:p{$2,$3}]" info:; }
mismatches=0
for point in "0 0" "639 479" "1 1" "2 2" "3 2" "90 188" "455 227" "300 300" "101 200" "177 33" "333 50" "11 465" "550 465" "470 250"; do
  set -- $point
  sim=$(pixel "$work/sim/sim.png" "$1" "$2")
  real=$(pixel "$work/real.png" $((offx + $1 * scale + scale / 2)) $((offy + $2 * scale + scale / 2)))
  if [ "$sim" != "$real" ]; then
    echo "pixel ($1, $2): simulated $sim, window $real"
    mismatches=$((mismatches + 1))
  fi
done
[ $mismatches -eq 0 ] || fail "$mismatches pixels differ"

xdotool key --window "$win" k >/dev/null 2>&1
i=0
while [ ! -s "$work/real/rc.txt" ] && [ $i -lt 100 ]; do sleep 0.1; i=$((i + 1)); done
[ -s "$work/real/rc.txt" ] || fail "the program did not end after K"
prog_pid=""
rc=$(cat "$work/real/rc.txt")
[ "$rc" = 0 ] || fail "exit code $rc after K"
grep -q "Dekuji za spusteni programu" "$work/real/out.txt" || fail "no farewell line"
echo "real window matches the simulated PC at 14 points (scale $scale); K quit with 0"
