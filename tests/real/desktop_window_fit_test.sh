#!/bin/sh
# The window opens at the largest whole scale whose window, with the window manager's frame and
# title bar, fits the screen's usable area, and the whole frame is on the screen; without a
# window manager there are no decorations to make room for.
. "$(dirname "$0")/lib.sh" "$@"

# SCREEN WINDOW_MANAGER(yes/no) SCALE
check_fit() {
  start_display "$1"
  [ "$2" = yes ] && start_window_manager
  start_real "/nomouse"
  # The window manager frames the window as it maps it; give it a moment to settle.
  sleep 1
  set -- "$1" "$2" "$3" $("$realcheck" frame "$win")
  screen_w=${1%x*} screen_h=${1#*x}
  [ "$8" = $((640 * $3)) ] && [ "$9" = $((480 * $3)) ] ||
    fail "on a $1 screen (window manager: $2) the window's inside is $8 x $9, not the page at scale $3"
  [ "$4" -ge 0 ] && [ "$5" -ge 0 ] && [ $(($4 + $6)) -le "$screen_w" ] && [ $(($5 + $7)) -le "$screen_h" ] ||
    fail "on a $1 screen (window manager: $2) the window's frame $6 x $7 at $4, $5 is not all on the screen"
  ok "$1 screen, window manager: $2: scale $3, the frame $6 x $7 at $4, $5 on the screen"
  quit_and_close_display
}

# A scale of 2 (960 lines) and a title bar do not fit 970 lines: the next smaller scale.
check_fit 1300x970 yes 1
# 1024 lines have room for 960 and the decorations, 1300 columns for 1280 and the frame.
check_fit 1300x1024 yes 2
# Without a window manager 960 lines fit 970.
check_fit 1300x970 no 2
