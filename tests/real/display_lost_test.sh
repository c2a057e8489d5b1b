#!/bin/sh
# The display going away (the X server ends, the session is logged out) ends the program with
# its one line on stderr and exit code 1, whether its audio device is open or closed at the
# time: it neither hangs in its exit nor aborts. (lost_display_test holds the files to account.)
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
  printf 'kvelin: the display is gone (the X server ended or the connection was cut)\n' >"$work/expected-err.txt"
  cmp -s "$work/expected-err.txt" "$work/real/err.txt" || fail "not the one line of the lost display: $(cat "$work/real/err.txt")"
  ok "the display ended after $wait s in the main menu: exit code 1 and the program's one line"
  rm -rf "$work/real"
done
