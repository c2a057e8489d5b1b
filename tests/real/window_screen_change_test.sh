#!/bin/sh
# The screen's mode changes under the window: a 1280 x 960 window on a screen that becomes
# 800 x 600 fits itself into it again, all of it on the screen, and plays on.
. "$(dirname "$0")/lib.sh" "$@"

start_display 1280x1024
# No mouse: the desktop's pointer, which the window's move may leave over it, moves no cursor.
start_real "/nomouse" 'kvelin.ini=1\r\n1\r\n'
play 'screenshot menu.png'
set -- $("$realcheck" frame "$win")
[ "$5" = 1280 ] && [ "$6" = 960 ] || fail "the window opened at $5 x $6, not 1280 x 960"

# Xvfb lists only its first mode: the smaller one is added to it first.
xrandr --newmode kvelin-800x600 40 800 840 968 1056 600 601 605 628 >/dev/null 2>&1
xrandr --addmode screen kvelin-800x600 >/dev/null 2>&1
xrandr --output screen --mode kvelin-800x600 >/dev/null 2>&1 || fail "the screen's mode could not be changed"
fits() {
  set -- $("$realcheck" frame "$win")
  [ "$1" -ge 0 ] && [ "$2" -ge 0 ] && [ $(($1 + $3)) -le 800 ] && [ $(($2 + $4)) -le 600 ]
}
wait_for 100 fits || fail "on the 800 x 600 screen the window is still $("$realcheck" frame "$win")"
set -- $("$realcheck" frame "$win")
ok "after the mode change to 800 x 600 the window is $5 x $6 at $1, $2, all on the screen"
play 'key Down
screenshot down.png'
ok "the main menu answers in the fitted window as on the simulated PC"
play 'key k'
expect_exit 0 "after K"
