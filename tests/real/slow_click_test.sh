#!/bin/sh
# A slow click is one act: the player count's row held down for a quarter of a second counts
# one up, as a quick click does (the held button repeats only after half a second).
. "$(dirname "$0")/lib.sh" "$@"

simulate 'mouse 200 245
click
mouse 600 20
screenshot two.png
key k'
start_display
start_real ""
wait_for 50 test -s "$work/real/kvelin.log" || fail "the program wrote no run log"
# The start-up checks pause for 1776 ms before the menu is drawn.
sleep 2.5

xdotool mousemove --window "$win" $("$realcheck" where "$win" 200 245) mousedown 1 >/dev/null 2>&1 ||
  fail "xdotool could not press"
sleep 0.25
xdotool mouseup 1 mousemove --window "$win" $("$realcheck" where "$win" 600 20) >/dev/null 2>&1 ||
  fail "xdotool could not let go"
expect_screen two.png
# A second look later: no repeat came after the picture first matched.
sleep 0.5
expect_screen two.png
ok "a click held 250 ms counted the players up once"
last_keys k
expect_exit 0 "after K"
