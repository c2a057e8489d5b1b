#!/bin/sh
# A client that makes the window far larger than any screen (there is no window manager here
# to hold it to its hints) gets it back at the largest screen's size: the picture buffer, as
# large as the window, never follows it to gigabytes.
. "$(dirname "$0")/lib.sh" "$@"

start_display 1280x1024
start_real "" 'kvelin.ini=1\r\n1\r\n'
play 'screenshot menu.png'
xdotool windowsize "$win" 16384 16384 >/dev/null 2>&1 || fail "xdotool could not resize the window"
within_screen() {
  set -- $("$realcheck" frame "$win")
  [ "$5" -le 1280 ] && [ "$6" -le 1024 ]
}
wait_for 100 within_screen || fail "made 16384 x 16384, the window stays $("$realcheck" frame "$win")"
# Whatever the window was given meanwhile has been painted by now.
sleep 1
within_screen || fail "the window grew again to $("$realcheck" frame "$win")"
most=$(awk '/^VmHWM/ { print $2 }' "/proc/$(program_pid)/status")
[ "$most" -lt 400000 ] || fail "the program's memory rose to $most kB at its most"
set -- $("$realcheck" frame "$win")
ok "made 16384 x 16384, the window went back to $5 x $6; the most memory the program held was $most kB"
play 'key k'
expect_exit 0 "after K"
