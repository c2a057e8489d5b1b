#!/bin/sh
# A slow click is one act: the player count's row held down for a quarter of a second counts
# one up, as a quick click does (the held button repeats only after half a second).
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real ""
play 'screenshot menu.png
mouse 200 245
hold 250
mouse 600 20
screenshot two.png'
# A second look later: no repeat came after the picture first matched.
sleep 0.5
expect_screen two.png
ok "a click held 250 ms counted the players up once"
play 'key k'
expect_exit 0 "after K"
