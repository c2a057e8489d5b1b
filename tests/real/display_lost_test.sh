#!/bin/sh
# The display going away (the X server ends, the session is logged out) ends the program with
# the X library's message and exit code 1, whether its audio device is open or closed at the
# time: it neither hangs in its exit nor aborts.
. "$(dirname "$0")/lib.sh" "$@"

ini='kvelin.ini=1\r\n0\r\n'
real_audio=dummy
# WAIT seconds in the main menu first: at once the menu's tick still holds the device open;
# after 4 s of silence it is closed.
for wait in 0 4; do
  start_display
  start_real "/nomouse" "$ini"
  sleep "$wait"
  kill "$xvfb_pid"
  wait "$xvfb_pid" 2>/dev/null
  xvfb_pid=""
  expect_exit 1 "the display ended after $wait s in the main menu"
  grep -q "X connection to .* broken" "$work/real/err.txt" || fail "no word of the lost display: $(cat "$work/real/err.txt")"
  ok "the display ended after $wait s in the main menu: exit code 1 and the X library's message"
  rm -rf "$work/real"
done
