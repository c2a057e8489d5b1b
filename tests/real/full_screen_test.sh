#!/bin/sh
# Alt+Enter under a window manager that grants full screen: the window covers the screen with
# the page scaled between black bars, and the second Alt+Enter gives back the window as it was,
# frame, place and picture. (Without a window manager the window stays: window_keys_test.)
. "$(dirname "$0")/lib.sh" "$@"

# /nomouse on both sides: no cursor, so the whole picture is compared.
start_display
start_window_manager
start_real "/nomouse"
play 'screenshot menu.png'
sleep 1
before=$("$realcheck" frame "$win")

window_keys alt+Return
wait_for 50 sh -c '[ "$("$0" frame "$1" | cut -d" " -f5-)" = "1280 1024" ]' "$realcheck" "$win" ||
  fail "Alt+Enter under openbox did not give a full screen: the window is $("$realcheck" frame "$win")"
expect_screen menu.png
ok "Alt+Enter under openbox: the window covers the 1280 x 1024 screen and shows the page"

window_keys alt+Return
wait_for 50 sh -c '[ "$("$0" frame "$1")" = "$2" ]' "$realcheck" "$win" "$before" ||
  fail "the second Alt+Enter left the window as $("$realcheck" frame "$win"), not $before"
expect_screen menu.png
ok "the second Alt+Enter gave back the window as it was ($before) with the same picture"
play 'key k'
expect_exit 0 "after K"
