#!/bin/sh
# The window's own conveniences: its title, Print Screen's and F12's numbered snapshots of the
# shown picture (cursor included), Alt+Enter where no window manager grants full screen (the
# picture stays as it was), and a resize that keeps the picture's shape; none of them reaches
# the program.
. "$(dirname "$0")/lib.sh" "$@"

start_display
start_real ""
wait_for 50 sh -c "[ \"\$(xdotool getwindowname $win)\" = Kvelinada ]" || fail "the window's title is not Kvelinada"
play 'screenshot menu.png'
window_keys Print
wait_for 50 test -f "$work/real/snimek001.png" || fail "Print Screen saved no snimek001.png"
window_keys Print
wait_for 50 test -f "$work/real/snimek002.png" || fail "a second Print Screen saved no snimek002.png"
"$realcheck" same "$work/sim/menu.png" "$work/real/snimek001.png" || fail "the snapshot is not the picture shown"
ls -a "$work/real" | grep -q part && fail "a partly written snapshot was left behind"
ok "Print Screen saved snimek001.png and snimek002.png, the shown picture with its cursor"
# Laptops often lack Print Screen, or the desktop takes it: F12 does the same.
window_keys F12
wait_for 50 test -f "$work/real/snimek003.png" || fail "F12 saved no snimek003.png"
"$realcheck" same "$work/sim/menu.png" "$work/real/snimek003.png" || fail "F12's snapshot is not the picture shown"
ok "F12 saved snimek003.png, the shown picture"
"$game/kvelin" --help | grep -q "Print Screen nebo F12" || fail "--help does not name F12 for the snapshot"

# A bare X server has no window manager to grant full screen: the window and its picture stay.
before=$(xdotool getwindowgeometry "$win" | tr '\n' ' ')
window_keys alt+Return
sleep 1
expect_screen menu.png
[ "$(xdotool getwindowgeometry "$win" | tr '\n' ' ')" = "$before" ] ||
  fail "Alt+Enter changed the window from $before to $(xdotool getwindowgeometry "$win" | tr '\n' ' ')"
window_keys alt+Return
sleep 1
expect_screen menu.png
ok "Alt+Enter twice without a window manager left the window and its picture as they were"

xdotool windowsize "$win" 900 700
wait_for 50 sh -c "xdotool getwindowgeometry '$win' | grep -q 'Geometry: 900x700'" || fail "the window could not be resized"
expect_screen menu.png
ok "in a 900 x 700 window the whole page shows in shape"
play 'key k'
expect_exit 0 "after K"
expect_same_log
ok "the program saw none of these keys: its run log is the simulated PC's"
