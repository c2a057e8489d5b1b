#!/bin/sh
# The picture fills the space it has at 4:3 between black bars: full screen on a 1366 x 768
# laptop shows it 1024 x 768, a maximised window on a 1920 x 1080 screen fills its height, every
# window pixel as the simulated PC's picture resampled the same way; a click lands on the page
# pixel that its window pixel shows; KVELIN_SCALE=whole keeps to whole scales as before.
. "$(dirname "$0")/lib.sh" "$@"

# Waits until the window shows its picture at "X Y W H", else fails.
expect_picture() {
  wait_for 50 sh -c '[ "$("$0" picture "$1")" = "$2" ]' "$realcheck" "$win" "$1" ||
    fail "the window's picture is at $("$realcheck" picture "$win") (window $("$realcheck" frame "$win")), not $1"
}

# The menu in full screen on SCREEN under a window manager (program SWITCHES), its picture at
# "X Y W H" and as the simulated PC's resampled there.
full_screen_menu() {
  start_display "$1"
  start_window_manager
  start_real "$2"
  play --leave-out "0 0 40 40" 'screenshot menu.png'
  window_keys alt+Return
  expect_picture "$3"
  expect_screen menu.png 0 0 40 40
}

# Full screen on a laptop: the whole height, bars left and right. A click one window pixel
# left of the menu's area (page x 90) picks nothing; the first pixel inside it picks the
# player count's row.
full_screen_menu 1366x768 "" "171 0 1024 768"
play --pixel last 'mouse 89 245
click'
play --pixel first 'mouse 90 245
click'
play --leave-out "0 0 40 40" 'mouse 600 20
screenshot two.png'
cp "$work/window-two.png" "$work/full-screen-1366x768.png"
ok "full screen on 1366 x 768: the picture 1024 x 768 as resampled; a click one pixel outside the menu picks nothing, one inside its row"
quit_and_close_display

# A maximised window on a 1920 x 1080 screen: its height, whatever the title bar takes.
start_display 1920x1080
start_window_manager
start_real "/nomouse"
play 'screenshot menu.png'
"$realcheck" maximise "$win" || fail "could not ask for a maximised window"
wait_for 50 sh -c '[ "$("$0" frame "$1" | cut -d" " -f4)" -gt 1000 ]' "$realcheck" "$win" ||
  fail "the window was not maximised: $("$realcheck" frame "$win")"
sleep 0.5
set -- $("$realcheck" frame "$win")
inner_w=$5 inner_h=$6
set -- $("$realcheck" picture "$win")
[ "$2" = 0 ] && [ "$4" = "$inner_h" ] && [ "$3" -lt "$inner_w" ] ||
  fail "the maximised window ($inner_w x $inner_h) shows the picture at $*, not its whole height"
expect_screen menu.png
cp "$work/window-menu.png" "$work/maximised-1920x1080.png"
ok "maximised on 1920 x 1080: the window's inside $inner_w x $inner_h shows the picture $3 x $4, its whole height"
quit_and_close_display

# Whole scales on request: the largest that fits, the menu as it always was.
export KVELIN_SCALE=whole
full_screen_menu 1366x768 "/nomouse" "363 144 640 480"
ok "KVELIN_SCALE=whole, full screen on 1366 x 768: the picture 640 x 480, as before"
quit_and_close_display
start_display 1920x1080
start_real "/nomouse"
expect_picture "0 0 1280 960"
play 'screenshot menu.png'
ok "KVELIN_SCALE=whole on 1920 x 1080: the window opens at the scale of 2, as before"
quit_and_close_display
unset KVELIN_SCALE
